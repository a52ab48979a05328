// hxEventsCharacterSerializers.cpp -- the stored forms of the special monsters' events objects.
#include <cstring>

#include "core/Serializer.h"
#include "objects/hxEventsCharacters.h"

namespace {

// The health check's record: which operation the check is bound to is never stored (a stored
// address would be called); the record tells armed from disarmed.
constexpr int32_t kCheckArmed[4] = {1, 0, 0, 0};
// Same size as the armed record, so either one fits the 16-byte copy and compares below. The two
// differ in their first and last words.
constexpr int32_t kCheckDisarmed[4] = {0, 0, 0, -1};

// A class whose stored form is its label and the base part.
template <typename T>
struct PlainEvents_t {
  // T must offer kLabel and a default constructor, since reading into a null pointer makes a new T
  // here. A class with fields of its own to store needs its own routine instead, as the Mullog
  // has.
  static void Serialize(Serializeable_c& stream, T*& object) {
    stream.TransferLabel(T::kLabel);
    if (stream.IsReading() && !object) object = new T();
    hxEventsCharacter_c::SerializeBase(stream, object);
  }
};

}  // namespace

void hxEventsMullog_c::Serialize(Serializeable_c& stream, hxEventsMullog_c*& object) {
  stream.TransferLabel("hxEventsMullog_c");
  // The object has to exist before the record is handled, because IsArmed is asked of it in both
  // directions. A new Mullog comes out of its constructor armed, so a disarmed record must
  // actively undo that.
  if (stream.IsReading() && !object) object = new hxEventsMullog_c();
  int32_t record[4];
  // When writing, this is the value stored. When reading, it only fills the buffer until the
  // transfer replaces it with the stream's bytes.
  std::memcpy(record, object->IsArmed() ? kCheckArmed : kCheckDisarmed, sizeof(record));
  stream.Transfer(record, sizeof(record));
  // A local takes the pointer so that what was read can be compared with the object before the
  // member changes.
  hxEventsMullog_c* bound = object->m_pHealthCheckObject;
  SerializerTransferPointer(stream, bound);
  if (stream.IsReading() && !stream.HasError()) {
    // All 16 bytes have to match: {1, 0, 0, -1} is neither pattern and ends in the error branch.
    // So does an armed record whose pointer is null or names another Mullog, or a disarmed one
    // that still names an object.
    const bool armed = std::memcmp(record, kCheckArmed, sizeof(record)) == 0;
    const bool disarmed = std::memcmp(record, kCheckDisarmed, sizeof(record)) == 0;
    // An armed check is bound to the Mullog itself, a disarmed one to nothing.
    if (armed && bound == object) {
      object->m_pfnHealthCheck = &hxEventsMullog_c::CheckHealth;
      object->m_pHealthCheckObject = object;
    } else if (disarmed && !bound) {
      object->Disarm();
    } else {
      stream.SetError();
    }
  }
  hxEventsCharacter_c::SerializeBase(stream, object);
}


// Each instance ties a class label to the routine that handles it, and the string here must stay
// the same as the label the routine transfers. They have static storage, so the addresses handed
// out by GetSerializer stay valid while the program runs.
SerializerInstance_c<hxEventsMullog_c> g_hxEventsMullogSerializer("hxEventsMullog_c", hxEventsMullog_c::Serialize);
SerializerInstance_c<hxEventsBigMullog_c> g_hxEventsBigMullogSerializer(
    "hxEventsBigMullog_c", PlainEvents_t<hxEventsBigMullog_c>::Serialize);
SerializerInstance_c<hxEventsGolem_c> g_hxEventsGolemSerializer("hxEventsGolem_c",
                                                                PlainEvents_t<hxEventsGolem_c>::Serialize);
SerializerInstance_c<hxEventsDarkElemental_c> g_hxEventsDarkElementalSerializer(
    "hxEventsDarkElemental_c", PlainEvents_t<hxEventsDarkElemental_c>::Serialize);
SerializerInstance_c<hxEventsRaisedUndead_c> g_hxEventsRaisedUndeadSerializer(
    "hxEventsRaisedUndead_c", PlainEvents_t<hxEventsRaisedUndead_c>::Serialize);
SerializerInstance_c<hxEventsZombie_c> g_hxEventsZombieSerializer("hxEventsZombie_c",
                                                                  PlainEvents_t<hxEventsZombie_c>::Serialize);
SerializerInstance_c<hxEventsChamion_c> g_hxEventsChamionSerializer("hxEventsChamion_c",
                                                                    PlainEvents_t<hxEventsChamion_c>::Serialize);

// These are overrides, so a caller that holds only a base pointer still gets the serializer of the
// object's real class.
Serializer_c* hxEventsMullog_c::GetSerializer() { return &g_hxEventsMullogSerializer; }
Serializer_c* hxEventsBigMullog_c::GetSerializer() { return &g_hxEventsBigMullogSerializer; }
Serializer_c* hxEventsGolem_c::GetSerializer() { return &g_hxEventsGolemSerializer; }
Serializer_c* hxEventsDarkElemental_c::GetSerializer() { return &g_hxEventsDarkElementalSerializer; }
Serializer_c* hxEventsRaisedUndead_c::GetSerializer() { return &g_hxEventsRaisedUndeadSerializer; }
Serializer_c* hxEventsZombie_c::GetSerializer() { return &g_hxEventsZombieSerializer; }
Serializer_c* hxEventsChamion_c::GetSerializer() { return &g_hxEventsChamionSerializer; }
