// CharacterRequests.h -- what a character simulated on this client asks of the server: a filling
// dialogue, the two alerts, an animation, a click and an effect on a target. The server checks
// each request against the sender (net/handlers) and answers with the message that shows it.
//
// A character another client simulates (network-managed) asks nothing, and nothing is sent
// without a game client. Each answers whether the request went out. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;

// The character says the filling dialogue of the name (looked up lower-cased) to the listener or
// to nobody; only when it may act and the name is in the table. The character then waits for one
// more answer (m_iPendingTalkRequests).
bool RequestFillingDialog(NPC_c* character, NPC_c* listener, const char* dialog);
// The character cries out about the target (or nothing), or tells its generator of it.
bool RequestAlertCry(NPC_c* character, NPC_c* target);
bool RequestAlertGenerator(NPC_c* character, NPC_c* target);
// Everyone sees the character play the animation of the code with the two switches and value.
bool RequestPlayAnimation(NPC_c* character, uint32_t code, bool first, bool second, float value);
// The clicker clicks the clicked; only when the clicker may act.
bool RequestClick(NPC_c* clicked, NPC_c* clicker);
// The effect of the text (cut to 255 characters) plays from the character on the target; only
// with a target.
bool RequestPlayEffect(NPC_c* character, NPC_c* target, const char* effect);

// Casts. The character casts its selected spell at the aim point on the target (or none) from its
// eye: false for a character another client simulates or one that may not cast now, or while the
// spell's delay runs; true with no spell selected; else whether the cast started (animated but for
// the spell at page 0, index 0).
bool CastSelectedSpell(NPC_c* character, const D3DXVECTOR4& aim, NPC_c* target);
// The same for the spell of (page, index), selected or not.
bool CastSpell(NPC_c* character, int32_t page, int32_t index, NPC_c* target, const D3DXVECTOR4& aim);
