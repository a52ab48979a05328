// CamCtlStore.h -- the stored bodies of the scene layer's camera controllers, for their factories.
#pragma once

// Declares a store function for each of eight controller classes, all taking a stream and a
// reference to the controller pointer. The reference lets a read into null hand the new object
// back to the caller. Forward declarations suffice here, so users need no controller header.
class Serializeable_c;
class CamCtl_FreeCamera_c;
class CamCtl_Utility_c;
class CamCtl_Maya_c;
class CamCtl_Auto_Presentation_c;
class CamCtl_LookAt_c;
class CamCtl_LookAtObject_c;
class CamCtl_Max_c;
class CamCtl_LookAtPlayer_c;

void CamCtlFreeCameraSerialize(Serializeable_c& stream, CamCtl_FreeCamera_c*& c);
void CamCtlUtilitySerialize(Serializeable_c& stream, CamCtl_Utility_c*& c);
void CamCtlMayaSerialize(Serializeable_c& stream, CamCtl_Maya_c*& c);
void CamCtlAutoPresentationSerialize(Serializeable_c& stream, CamCtl_Auto_Presentation_c*& c);
void CamCtlLookAtSerialize(Serializeable_c& stream, CamCtl_LookAt_c*& c);
void CamCtlLookAtObjectSerialize(Serializeable_c& stream, CamCtl_LookAtObject_c*& c);
void CamCtlMaxSerialize(Serializeable_c& stream, CamCtl_Max_c*& c);
void CamCtlLookAtPlayerSerialize(Serializeable_c& stream, CamCtl_LookAtPlayer_c*& c);
