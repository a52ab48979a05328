// TooltipRequest.cpp -- a widget's request to the common tooltip.
#include "gameui/TooltipRequest.h"

#include "core/String.h"
#include "gameui/Tooltip.h"

// Copies the text, cut to the record's buffer, and takes the pointer's place at the moment of the
// call, so later pointer movement does not change the request.
void TooltipRequestFill(UITooltipRequest_t* request, int32_t kind, const char* text, int32_t placement) {
  request->m_iOwner = kind;
  StringCopyCut(request->m_szText, text);
  const UITooltipPoint_t pointer = TooltipPointerPosition();
  request->m_fX = pointer.x;
  request->m_fY = pointer.y;
  request->m_iStyle = placement;
  request->m_dTime = 0.0;
}
