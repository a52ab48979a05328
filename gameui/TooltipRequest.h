// TooltipRequest.h -- what a widget asks the common tooltip to show: the frame engine's tooltip
// record, with the widget's kind as its owner, a text, the pointer's place in screen fractions and
// the placement style of the tooltip.
#pragma once
#include <cstdint>

#include "ui/FrameEngine.h"

using UITooltipRequest_t = FrameTooltip_t;

// The text (cut at 1023 characters) at the pointer with the kind as owner and the placement as
// style; no delay of its own.
void TooltipRequestFill(UITooltipRequest_t* request, int32_t kind, const char* text, int32_t placement);
