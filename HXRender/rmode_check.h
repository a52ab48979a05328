// rmode_check.h -- checking the results of Direct3D calls: a failed call ends the program.
//
// Every Direct3D call whose result the render layer tests goes through RENDER_DX: any result but
// D3D_OK, success codes such as D3DOK_NOAUTOGEN included, ends the program through FatalError
// with the source file's name, the line and the text of the result. The call's text travels along
// for a debugger but is not shown. Paths that recover (a lost device, optional capability tests,
// device creation) test their results themselves.
#pragma once
#include "platform/d3d9/D3D9.h"

// Never returns: "%s(%i): DirectX call failed: %s" with file, line and RenderDXResultText.
[[noreturn]] void RenderDXCallFailed(const char* callText, const char* fileName, int line, HRESULT result);

// The text of a result code. Codes outside the table give "code=0x%08x (%d)" in a buffer of the
// function's own that the next such code overwrites.
const char* RenderDXResultText(HRESULT result);

// Each source file that checks calls names itself once: static const char* const kRenderSourceName = "...";
#define RENDER_DX(call)                                                                                     \
  do {                                                                                                      \
    HRESULT renderDxResult_ = (call);                                                                       \
    if (renderDxResult_ != D3D_OK) RenderDXCallFailed(#call, kRenderSourceName, __LINE__, renderDxResult_); \
  } while (0)
