// SerializerTest.cpp -- factories and object pointers: sharing, cycles, references, registry, errors.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/CallbackLists.h"
#include "core/ChainedListsRestore.h"
#include "core/Crc32.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "core/SerializerNumbering.h"
#include "tests/TestSupport.h"

namespace {

// A small class family: every node owns up to two nodes and may point at a third.
struct Node_c {
  // The defaulted destructor frees none of the pointed-to nodes, so "owning" below describes only
  // how the stream carries a pointer. That lets the tests link stack objects, share a child and
  // build cycles without a double delete, and it means everything read from a stream must be
  // deleted by hand.
  virtual ~Node_c() = default;
  // Gives the factory of the object's real class. Because it is virtual, a Leaf_c written through
  // a Node_c pointer is recorded under its own class name and comes back as a Leaf_c.
  virtual Serializer_c* GetSerializer();
  uint32_t m_uValue = 0;
  Node_c* m_pFirst = nullptr;   // owning
  Node_c* m_pSecond = nullptr;  // owning
  Node_c* m_pLink = nullptr;    // non-owning
};

struct Leaf_c : Node_c {
  Serializer_c* GetSerializer() override;
  float m_fWeight = 0;
};

// One body serves both directions: the stream decides whether the fields are written or filled.
// The order of transfers is therefore the file format, and node must already point at an object.
void NodeBody(Serializeable_c& stream, Node_c*& node) {
  stream.TransferValue(node->m_uValue);
  // Each pointer puts its whole nested record here, so a graph is stored depth first. A cycle ends
  // only because an object's id is known before its body runs; a later meeting then stores just
  // the id.
  stream << node->m_pFirst << node->m_pSecond;
}

void LeafBody(Serializeable_c& stream, Leaf_c*& leaf) {
  stream.TransferValue(leaf->m_fWeight);
  // A Leaf_c pointer cannot bind to the Node_c*& that NodeBody takes, so a local base pointer
  // stands in. NodeBody only works through it and does not reseat it, so the leaf pointer needs no
  // update afterwards.
  Node_c* base = leaf;
  NodeBody(stream, base);
}

// Constructing an instance enters the factory in the list that SerializerFind searches. The string
// is also what goes into the stream, so it has to match the name the reader looks up.
SerializerInstance_c<Node_c> g_NodeSerializer("Node_c", NodeBody);
SerializerInstance_c<Leaf_c> g_LeafSerializer("Leaf_c", LeafBody);

Serializer_c* Node_c::GetSerializer() { return &g_NodeSerializer; }
Serializer_c* Leaf_c::GetSerializer() { return &g_LeafSerializer; }

// A family of its own, unrelated to the nodes.
struct Other_c {
  virtual ~Other_c() = default;
  virtual Serializer_c* GetSerializer();
  uint32_t m_uValue = 0;
};
void OtherBody(Serializeable_c& stream, Other_c*& other) { stream.TransferValue(other->m_uValue); }
SerializerInstance_c<Other_c> g_OtherSerializer("Other_c", OtherBody);
Serializer_c* Other_c::GetSerializer() { return &g_OtherSerializer; }

std::string Scratch(const std::string& name) { return test::ScratchDir() + "/graphs/" + name; }
// The four bytes as they lie in memory, so expected streams follow the machine's byte order:
// Bytes(2) is 02 00 00 00 on a little-endian one.
std::string Bytes(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Writes the roots through a registry transfer (which starts every stream with a fresh table).
template <typename Write_t>
void WriteStream(const std::string& path, Write_t write) {
  // The second argument is the word that opens the file. Streams built by hand below start with
  // Bytes(0x10000) for that reason, followed by the label that the registry transfer writes.
  Writeable_c out(path.c_str(), 0x10000);
  // A failed ASSERT returns from this helper only, not from the test that called it, and it needs
  // a function returning void.
  ASSERT_TRUE(out.Open());
  SerializerTransferRegistry(out, false);
  write(out);
  ASSERT_FALSE(out.HasError());
  ASSERT_TRUE(out.Close());
}

struct Reader_t {
  // Opens the stream and takes it past its head, so that the next transfer is the first object
  // record. EXPECT is used because a constructor cannot return a value, which ASSERT would need.
  explicit Reader_t(const std::string& path) : m_Stream(FileOpenPath(path.c_str()), 0x10000) {
    EXPECT_TRUE(m_Stream.Open());
    // Has to mirror the call in WriteStream, with the same flag. With false the head ends after 8
    // bytes; with true a count of registered objects follows at offset 8.
    SerializerTransferRegistry(m_Stream, false);
  }
  Readable_c m_Stream;
};

}  // namespace

TEST(SerializerTest, SharedAndCyclicPointersAreWrittenOnceAndRestoredWithTheSameSharing) {
  // root owns a and b; a owns the shared leaf and b refers to it as its owning pointer too;
  // the leaf's first pointer leads back to root (a cycle).
  Node_c root, a, b;
  Leaf_c leaf;
  root.m_uValue = 1;
  a.m_uValue = 2;
  b.m_uValue = 3;
  leaf.m_uValue = 4;
  leaf.m_fWeight = 0.5f;
  root.m_pFirst = &a;
  root.m_pSecond = &b;
  a.m_pFirst = &leaf;
  b.m_pFirst = &leaf;
  leaf.m_pFirst = &root;
  std::string path = Scratch("graph.bin");
  // Only root is handed over; the other three objects are reached through its pointers. Depth
  // first, the order is root, a, leaf, then b, whose pointer to the leaf is already a mere
  // reference.
  WriteStream(path, [&](Serializeable_c& out) {
    Node_c* top = &root;
    out << top;
  });

  Reader_t in(path);
  Node_c* top = nullptr;
  in.m_Stream << top;
  ASSERT_FALSE(in.m_Stream.HasError());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->m_uValue, 1u);
  Node_c* readA = top->m_pFirst;
  Node_c* readB = top->m_pSecond;
  ASSERT_TRUE(readA && readB);
  EXPECT_EQ(readA->m_uValue, 2u);
  EXPECT_EQ(readB->m_uValue, 3u);
  ASSERT_NE(readA->m_pFirst, nullptr);
  EXPECT_EQ(readA->m_pFirst, readB->m_pFirst);  // shared: one object
  auto* readLeaf = dynamic_cast<Leaf_c*>(readA->m_pFirst);
  ASSERT_NE(readLeaf, nullptr);  // made by its own class's factory
  EXPECT_EQ(readLeaf->m_fWeight, 0.5f);
  EXPECT_EQ(readLeaf->m_pFirst, top);  // the cycle closes on the first object
  // Reading has used up exactly what writing produced; a body that transferred too little would
  // leave bytes behind.
  EXPECT_EQ(in.m_Stream.GetPosition(), in.m_Stream.GetSize());
  // Four objects, four deletes: the leaf goes once although two nodes point at it, and its pointer
  // back to top is not followed.
  delete readLeaf;
  delete readA;
  delete readB;
  delete top;
}

TEST(SerializerTest, OwningPointerRecords) {
  Node_c node;
  node.m_uValue = 9;
  std::string path = Scratch("records.bin");
  WriteStream(path, [&](Serializeable_c& out) {
    Node_c* same = &node;
    Node_c* none = nullptr;
    // Gives the three forms of a record: the full object at its first meeting, a bare reference at
    // its second, and the null id for no object.
    out << same << same << none;
  });
  uint32_t id;
  // In the stream the node was the first object entered into a fresh table. Emptying the table
  // again recreates that situation, so the id asked for here equals the one in the file.
  SerializerTableClear();
  ASSERT_TRUE(SerializerPointerId(&node, id));  // the first stream id of the object
  // The stored length leaves out the terminating zero, but the zero is stored: 4 bytes holding 6,
  // then 7 bytes of text.
  std::string name = Bytes(6) + std::string("Node_c", 7);
  // The head is 8 bytes. The object takes 43: id, begin label, 11 for the name, the value 9, two
  // null pointers of 8 each, and the end label. The repeated pointer and the null add 8 each, 67
  // bytes in all.
  std::string expected = Bytes(0x10000) + Bytes(LabelHash("Serializer_c")) + Bytes(id) +
                         Bytes(LabelHash("composite object begin")) + name + Bytes(9) + Bytes(0xFFFFFFFF) +
                         Bytes(LabelHash("just a pointer")) + Bytes(0xFFFFFFFF) +
                         Bytes(LabelHash("just a pointer")) + Bytes(LabelHash("composite object end")) +
                         Bytes(id) + Bytes(LabelHash("just a pointer")) + Bytes(0xFFFFFFFF) +
                         Bytes(LabelHash("just a pointer"));
  EXPECT_EQ(test::ReadFile(path), expected);

  Reader_t in(path);
  // third starts out non-null so that the null expected below can only have come from the stream.
  Node_c *first = nullptr, *second = nullptr, *third = &node;
  in.m_Stream << first << second << third;
  EXPECT_FALSE(in.m_Stream.HasError());
  EXPECT_EQ(first, second);
  EXPECT_EQ(third, nullptr);
  EXPECT_EQ(first->m_uValue, 9u);
  delete first;
}

TEST(SerializerTest, NonOwningPointersReferToObjectsCarriedBefore) {
  Node_c owner, target;
  owner.m_pFirst = &target;
  target.m_uValue = 5;
  std::string path = Scratch("links.bin");
  WriteStream(path, [&](Serializeable_c& out) {
    Node_c* top = &owner;
    out << top;
    // The target was carried inside the owner's record, so its id is known by now and a reference
    // is enough. Made before the owner, this call would end the program, as the death test below
    // shows.
    void* link = &target;
    void* none = nullptr;
    SerializerTransferPointer(out, link);
    SerializerTransferPointer(out, none);
  });
  Reader_t in(path);
  Node_c* top = nullptr;
  in.m_Stream << top;
  // Both start at a wrong but valid address, which shows that the transfer overwrites them, the
  // null case included.
  Node_c* link = &owner;
  Node_c* none = &owner;
  SerializerTransferPointer(in.m_Stream, link);
  SerializerTransferPointer(in.m_Stream, none);
  EXPECT_FALSE(in.m_Stream.HasError());
  EXPECT_EQ(link, top->m_pFirst);
  EXPECT_EQ(none, nullptr);
  delete top->m_pFirst;
  delete top;
}

TEST(SerializerDeathTest, APointerToAnObjectNeverCarriedEndsTheProgram) {
  // The statement runs in a child process, so the exit does not take the other tests with it. The
  // object has no record in this stream, and a reference to it could not be resolved by a reader.
  EXPECT_EXIT(
      {
        Node_c stranger;
        Writeable_c out(Scratch("fixup.bin").c_str(), 0x10000);
        out.Open();
        SerializerTransferRegistry(out, false);
        void* link = &stranger;
        SerializerTransferPointer(out, link);
      },
      testing::ExitedWithCode(1), "Serializer_c: Can't fixup pointer in '.*fixup.bin' file");
  // The id 77 lies inside the table but nothing has been entered under it. That ends the program,
  // whereas an id beyond the table is reported as the stream's error.
  ASSERT_TRUE(
      test::WriteFile(Scratch("fixup2.bin"), Bytes(0x10000) + Bytes(LabelHash("Serializer_c")) + Bytes(77)));
  EXPECT_EXIT(
      {
        Reader_t in(Scratch("fixup2.bin"));
        void* link = nullptr;
        SerializerTransferPointer(in.m_Stream, link);
      },
      testing::ExitedWithCode(1), "Serializer_c: Can't fixup pointer in 'fixup2.bin' file");
}

TEST(SerializerTest, BrokenObjectRecordsAreTheStreamsError) {
  const std::string head = Bytes(0x10000) + Bytes(LabelHash("Serializer_c"));
  const std::string begin = Bytes(LabelHash("composite object begin"));
  // Each record is broken at one point. Ids run from 0 to 1048575, so 1u << 20 is the first one
  // outside; 0xFFFFFFFE is the largest that is not the null id. The cut body has one of the four
  // bytes of m_uValue.
  struct Case_t {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"unknown class name", head + Bytes(3) + begin + Bytes(5) + std::string("Alien", 6) + Bytes(1)},
      {"id past the table", head + Bytes(1u << 20) + begin},
      {"huge id", head + Bytes(0xFFFFFFFE) + begin},
      {"class name longer than its buffer", head + Bytes(3) + begin + Bytes(40) + std::string(41, 'n')},
      {"body cut short", head + Bytes(3) + begin + Bytes(6) + std::string("Node_c", 7) + "\x01"},
      {"id cut short", head + "\x03"},
  };
  for (const Case_t& c : cases) {
    std::string path = Scratch("broken.bin");
    ASSERT_TRUE(test::WriteFile(path, c.bytes));
    Reader_t in(path);
    Node_c* node = nullptr;
    in.m_Stream << node;
    EXPECT_TRUE(in.m_Stream.HasError()) << c.what;
    // The class name was read whole here, so the factory had made the object before the body ran
    // out. In the other cases reading stops before that. The text is compared as a string because
    // comparing the pointers would compare addresses.
    if (std::string(c.what) == "body cut short") {
      ASSERT_NE(node, nullptr);  // the object exists; its owner cleans up
      delete node;
    } else {
      EXPECT_EQ(node, nullptr) << c.what;
    }
  }
  // A non-owning id past the table is the stream's error as well.
  ASSERT_TRUE(test::WriteFile(Scratch("link.bin"), head + Bytes(1u << 20)));
  Reader_t in(Scratch("link.bin"));
  // Starts non-null to show that a refused reference is set to null and not left as it was.
  void* link = &in;
  SerializerTransferPointer(in.m_Stream, link);
  EXPECT_TRUE(in.m_Stream.HasError());
  EXPECT_EQ(link, nullptr);
}

TEST(SerializerTest, ReadersGetOnlyObjectsOfTheClassTheyAskFor) {
  // Each stream carries objects of one class; the reader asks for objects of another. Where the
  // classes do not fit, the stream's error and a null object, and no object is made.
  Node_c node;
  Leaf_c leaf;
  Other_c other;
  Node_c* nodeAt = &node;
  // The same object as leafAt under its base type, since the pointer transfer takes the static
  // type of the pointer it is given.
  Node_c* leafAsNode = &leaf;
  Leaf_c* leafAt = &leaf;
  Other_c* otherAt = &other;
  // Has an address but no class, so it can stand for an object that only the program knows. Its
  // value plays no part.
  char outside = 0;
  using Write_t = std::function<void(Serializeable_c&)>;
  using Read_t = std::function<bool(Serializeable_c&)>;  // true when the read gave an object
  // fits is checked twice: the read must give an object exactly when it is true, and the stream
  // must have an error exactly when it is false. The writers hold references to the locals above,
  // which must outlive the loop.
  struct Case_t {
    const char* what;
    Write_t write;
    Read_t read;
    bool fits;
  } cases[] = {
      {"a leaf as a node", [&](Serializeable_c& out) { out << leafAt; },
       [](Serializeable_c& in) {
         Node_c* read = nullptr;
         in << read;
         // Also false when nothing was read, since dynamic_cast of null is null. The result is
         // taken before the delete because the cast needs a live object.
         bool made = dynamic_cast<Leaf_c*>(read) != nullptr;
         delete read;
         return made;
       },
       true},
      {"a node as a leaf", [&](Serializeable_c& out) { out << nodeAt; },
       [](Serializeable_c& in) {
         Leaf_c* read = nullptr;
         in << read;
         return read != nullptr;
       },
       false},
      {"an object of another family", [&](Serializeable_c& out) { out << otherAt; },
       [](Serializeable_c& in) {
         Node_c* read = nullptr;
         in << read;
         return read != nullptr;
       },
       false},
      {"a node again, as an object of another family", [&](Serializeable_c& out) { out << nodeAt << nodeAt; },
       [](Serializeable_c& in) {
         // The first read makes a Node_c; the second meets only its id. The class must therefore
         // be checked for objects already in the table too, not just when a factory makes one.
         Node_c* first = nullptr;
         Other_c* again = nullptr;
         in << first;
         in << again;
         delete first;
         return again != nullptr;
       },
       false},
      {"a reference to a leaf as a node",
       [&](Serializeable_c& out) {
         out << leafAt;
         SerializerTransferPointer(out, leafAsNode);
       },
       [](Serializeable_c& in) {
         Node_c* owned = nullptr;
         Node_c* link = nullptr;
         in << owned;
         SerializerTransferPointer(in, link);
         // Compared before the delete, after which neither pointer value may be used.
         bool same = link == owned;
         delete owned;
         return same && link;
       },
       true},
      {"a reference to a node as an object of another family",
       [&](Serializeable_c& out) {
         out << nodeAt;
         SerializerTransferPointer(out, nodeAt);
       },
       [](Serializeable_c& in) {
         Node_c* owned = nullptr;
         Other_c* link = nullptr;
         in << owned;
         SerializerTransferPointer(in, link);
         delete owned;
         return link != nullptr;
       },
       false},
      {"an object outside the file as a node",
       [&](Serializeable_c& out) {
         // Gives the address an id without writing an object record. The reader makes the matching
         // call, which ties that id to its own object, before any pointer to it is read.
         SerializerTransferRegistered(out, &outside);
         void* link = &outside;
         SerializerTransferPointer(out, link);
       },
       [&](Serializeable_c& in) {
         SerializerTransferRegistered(in, &outside);
         Node_c* link = nullptr;
         SerializerTransferPointer(in, link);
         return link != nullptr;
       },
       false},
      {"an object outside the file as one of an owning pointer",
       [&](Serializeable_c& out) {
         // The object has its id before the owning pointer is written, and the reader ties that id
         // to a plain char. There is no Other_c to hand out, so the read must fail.
         SerializerTransferRegistered(out, &other);
         out << otherAt;
       },
       [&](Serializeable_c& in) {
         SerializerTransferRegistered(in, &outside);
         Other_c* read = nullptr;
         in << read;
         return read != nullptr;
       },
       false},
      {"an object outside the file, untyped",
       [&](Serializeable_c& out) {
         SerializerTransferRegistered(out, &outside);
         void* link = &outside;
         SerializerTransferPointer(out, link);
       },
       [&](Serializeable_c& in) {
         SerializerTransferRegistered(in, &outside);
         // A void pointer asks for no class, so the kind of reference refused for a Node_c pointer
         // above is accepted here.
         void* link = nullptr;
         SerializerTransferPointer(in, link);
         return link == &outside;
       },
       true},
  };
  for (const Case_t& c : cases) {
    std::string path = Scratch("classes.bin");
    WriteStream(path, c.write);
    Reader_t in(path);
    EXPECT_EQ(c.read(in.m_Stream), c.fits) << c.what;
    EXPECT_EQ(in.m_Stream.HasError(), !c.fits) << c.what;
  }
}

TEST(SerializerTest, AddressesOnTheSameStartEntryGetIdsOneStepApart) {
  SerializerTableClear();
  // The two made-up addresses are 16 MiB apart and share a start entry. They are never
  // dereferenced; the table works on the address alone.
  auto* first = reinterpret_cast<void*>(uintptr_t(0x100000) * 8 * 3 + 64);
  auto* second = reinterpret_cast<void*>(uintptr_t(0x100000) * 8 * 5 + 64);
  uint32_t a, b, again;
  EXPECT_TRUE(SerializerPointerId(first, a));
  EXPECT_TRUE(SerializerPointerId(second, b));
  EXPECT_FALSE(SerializerPointerId(first, again));
  EXPECT_EQ(again, a);
  // The second address finds the entry taken and moves on by 205, wrapping at the table's end:
  // were a 1048500, b would be 129.
  EXPECT_EQ(b, (a + 205) % (1u << 20));
  // Null is never entered, hence false, yet its id counts as set and the table as holding it.
  // Callers need no special case for null pointers.
  EXPECT_FALSE(SerializerPointerId(nullptr, again));
  EXPECT_EQ(again, kSerializerNullId);
  EXPECT_TRUE(SerializerIdIsSet(kSerializerNullId));
  EXPECT_TRUE(SerializerIdIsSet(a));
  EXPECT_FALSE(SerializerIdIsSet(1u << 20));
  EXPECT_TRUE(SerializerTableHolds(second));
  EXPECT_TRUE(SerializerTableHolds(nullptr));
  SerializerTableClear();
  EXPECT_FALSE(SerializerIdIsSet(a));
  EXPECT_FALSE(SerializerTableHolds(second));

  // Emptying after many entries empties every one of them.
  uint32_t ids[5000];
  // Starting at i + 1 keeps address 0 out, since null would take no entry.
  for (uint32_t i = 0; i < 5000; ++i)
    SerializerPointerId(reinterpret_cast<void*>(uintptr_t(64) * (i + 1)), ids[i]);
  SerializerTableClear();
  for (uint32_t id : {ids[0], ids[4095], ids[4096], ids[4999]}) EXPECT_FALSE(SerializerIdIsSet(id));
}

TEST(SerializerTest, RegisteredObjectsBindToTheObjectsRegisteredNow) {
  // Objects outside the file: the i-th id read binds the i-th object registered now.
  Node_c world, player;
  Node_c pointsAtWorld;
  pointsAtWorld.m_uValue = 3;
  std::string path = Scratch("registry.bin");
  // The list of registered objects is shared by the whole program, so it is emptied before its
  // order and count are relied on.
  SerializerRegisteredFree();
  SerializerRegisterObject(&world);
  SerializerRegisterObject(&player);
  SerializerRegisterObject(&world);  // already known: not listed twice
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    SerializerTransferRegistry(out, true);
    SerializerTransferRegistered(out, &player);
    void* link = &world;
    SerializerTransferPointer(out, link);
    ASSERT_TRUE(out.Close());
  }
  std::string bytes = test::ReadFile(path);
  // The count follows the 8-byte head. It is 2 after three registrations because world was given
  // twice.
  EXPECT_EQ(bytes.substr(8, 4), Bytes(2));
  // An object the id table already knows from a stream, as an address a destroyed object had, is
  // listed all the same.
  Node_c known;
  uint32_t knownId;
  SerializerPointerId(&known, knownId);
  SerializerRegisterObject(&known);
  {
    Writeable_c out(Scratch("registry_known.bin").c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    SerializerTransferRegistry(out, true);
    ASSERT_TRUE(out.Close());
  }
  EXPECT_EQ(test::ReadFile(Scratch("registry_known.bin")).substr(8, 4), Bytes(3));
  SerializerUnregisterObject(&known);

  Node_c newWorld, newPlayer;
  SerializerRegisteredFree();
  // The order must be that of the writing side. The world was first there, so its id now leads to
  // newWorld, although the two have different addresses.
  SerializerRegisterObject(&newWorld);
  SerializerRegisterObject(&newPlayer);
  // Reader_t does not fit here: it transfers the registry with false and would take the count for
  // the start of a record.
  Readable_c in(FileOpenPath(path.c_str()), 0x10000);
  ASSERT_TRUE(in.Open());
  SerializerTransferRegistry(in, true);
  SerializerTransferRegistered(in, &newPlayer);
  void* link = nullptr;
  SerializerTransferPointer(in, link);
  EXPECT_FALSE(in.HasError());
  EXPECT_EQ(link, &newWorld);
  // The list holds addresses of locals, which must not stay in it after this test ends.
  SerializerRegisteredFree();

  // A registry count that the rest of the stream cannot hold is refused before anything grows.
  ASSERT_TRUE(test::WriteFile(Scratch("count.bin"), Bytes(0x10000) + Bytes(LabelHash("Serializer_c")) +
                                                        Bytes(0x40000000) + Bytes(1)));
  // The count claims 1073741824 ids of four bytes each, while only four bytes are left in the
  // file.
  Readable_c huge(FileOpenPath(Scratch("count.bin").c_str()), 0x10000);
  ASSERT_TRUE(huge.Open());
  SerializerTransferRegistry(huge, true);
  EXPECT_TRUE(huge.HasError());
}

TEST(SerializerTest, FactoriesAreFoundByExactNameAndLeaveWithTheCallbackLists) {
  EXPECT_EQ(SerializerFind("Node_c"), &g_NodeSerializer);
  EXPECT_EQ(SerializerFind("node_c"), nullptr);
  {
    SerializerInstance_c<Node_c> shadow("Node_c", NodeBody);
    EXPECT_EQ(SerializerFind("Node_c"), &shadow);  // the newest is at the head
  }
  EXPECT_EQ(SerializerFind("Node_c"), &g_NodeSerializer);
  // Clearing the lists would leave later tests without factories, so it happens in a child
  // process. _exit passes the result on without running static destructors.
  EXPECT_EXIT(
      {
        CallbackListsClearAll();
        _exit(SerializerFind("Node_c") == nullptr && SerializerFind("Leaf_c") == nullptr ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
}

TEST(SerializerTest, AnEmptiedFactoryListComesBackOlderThanTheFactoriesMadeSince) {
  SerializerListClear();  // as the module's shutdown does
  EXPECT_EQ(SerializerFind("Node_c"), nullptr);
  {
    // Made between the clearing and the restoring, so it is alone in the list when the old
    // factories return. They have to go in behind it, or the search for "Node_c" would stop at the
    // older one.
    SerializerInstance_c<Node_c> shadow("Node_c", NodeBody);
    SerializerListRestore();  // as the module's next start does
    EXPECT_EQ(SerializerFind("Node_c"), &shadow) << "the newer factory stays in front";
    EXPECT_EQ(SerializerFind("Leaf_c"), &g_LeafSerializer);
  }
  EXPECT_EQ(SerializerFind("Node_c"), &g_NodeSerializer);
  SerializerListRestore();  // nothing left to bring back
  EXPECT_EQ(SerializerFind("Other_c"), &g_OtherSerializer);
}

TEST(SerializerTest, NumberedInOrderTheSameGraphWritesTheSameBytesAtAnyAddresses) {
  // Two copies of one graph at different addresses (the second allocated among padding): root owns
  // a and b, both own the one leaf, whose link leads back to root.
  const auto write = [](const std::string& path) {
    std::vector<std::unique_ptr<Node_c>> padding;
    for (int i = 0; i < 7; ++i) padding.push_back(std::make_unique<Node_c>());
    // The unique_ptrs are the real owners and the nodes hold plain copies of the addresses, so the
    // shared leaf and the cycle are freed once each.
    auto root = std::make_unique<Node_c>(), a = std::make_unique<Node_c>(), b = std::make_unique<Node_c>();
    auto leaf = std::make_unique<Leaf_c>();
    root->m_uValue = 1, a->m_uValue = 2, b->m_uValue = 3, leaf->m_uValue = 4;
    root->m_pFirst = a.get(), root->m_pSecond = b.get();
    a->m_pFirst = leaf.get(), b->m_pFirst = leaf.get();
    leaf->m_pFirst = root.get();
    WriteStream(path, [&](Serializeable_c& out) {
      Node_c* top = root.get();
      out << top;
    });
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  // Ids now follow the order of meeting and not the address: root 0, a 1, leaf 2, b 3. The switch
  // is global and must be turned off again before the test ends.
  SerializerNumberInOrder(true);
  const std::string first = write(Scratch("numbered_1.bin"));
  const std::string second = write(Scratch("numbered_2.bin"));
  // The first object met takes the first slot, the next the one after.
  uint32_t id = 0;
  Node_c one, two, three;
  // The graph just written left its ids in the table; without this, the first new object would not
  // get 0.
  SerializerTableClear();
  EXPECT_TRUE(SerializerPointerId(&one, id));
  EXPECT_EQ(id, 0u);
  EXPECT_TRUE(SerializerPointerId(&two, id));
  EXPECT_EQ(id, 1u);
  EXPECT_FALSE(SerializerPointerId(&one, id)) << "known: the same id";
  EXPECT_EQ(id, 0u);
  EXPECT_TRUE(SerializerWrittenHolds(&two));
  EXPECT_FALSE(SerializerWrittenHolds(&three));
  // The reading below runs with numbering off, so a file numbered in order needs no special mode
  // to be read.
  SerializerNumberInOrder(false);
  EXPECT_FALSE(SerializerTableHolds(&one)) << "switching empties the table";
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);

  // What was written reads back with its sharing and its cycle.
  Reader_t in(Scratch("numbered_2.bin"));
  Node_c* top = nullptr;
  in.m_Stream << top;
  ASSERT_FALSE(in.m_Stream.HasError());
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->m_pFirst && top->m_pSecond);
  EXPECT_EQ(top->m_pFirst->m_pFirst, top->m_pSecond->m_pFirst);
  ASSERT_NE(top->m_pFirst->m_pFirst, nullptr);
  EXPECT_EQ(top->m_pFirst->m_pFirst->m_pFirst, top);
  // The leaf is reached through a, so it has to go before a does.
  delete top->m_pFirst->m_pFirst;
  delete top->m_pFirst;
  delete top->m_pSecond;
  delete top;
  // The table still knows the addresses of the deleted objects, and a later allocation could reuse
  // one of them.
  SerializerTableClear();
}
