// ExtConTest.cpp -- definition blocks fill typed fields, keep what they stored when they fail,
// take defaults, construct their objects and write themselves back out.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Handle.h"
#include "tests/TestSupport.h"

namespace {
// Feeds text blocks to the definition-block parser and checks the struct that comes back, then
// writes structs out as text and reads them in again. Two command classes describe the structs by
// byte offset, one of them nesting the other. Each test starts from a module that was shut down
// and given fresh commands, so no target or hook count carries over. A parse either constructs its
// own object from the "kind" field or fills a target set beforehand.
struct Colour_t {
  float m_fRed;
  float m_fGreen;
  uint32_t m_uTag;
};

// Has a member for each field type the commands declare. The name buffer counts its terminator:
// "seven77" fits in the 8 bytes, "toolongname" does not.
struct Thing_t {
  float m_fSpeed;
  int32_t m_iCount;
  uint32_t m_uMask;
  uint8_t m_bOn;
  char m_szName[8];
  float m_afPos[3];
  Colour_t m_Colour;
};

// Fills the bytes with 0x11 so that a field the parser left alone differs from one set to zero or
// to a default. The last name byte is zeroed so the name can be read as a string.
Thing_t MakeUntouched() {
  Thing_t t;
  std::memset(&t, 0x11, sizeof(t));
  t.m_szName[7] = 0;
  return t;
}

// A colour block: a nested body of plain fields.
class ColourCommand_c : public ExtConCommand_c {
 public:
  ColourCommand_c() : ExtConCommand_c("colour") {
    AddFloat("red", offsetof(Colour_t, m_fRed), 0.25f);
    AddFloat("green", offsetof(Colour_t, m_fGreen));
    AddDword("tag", offsetof(Colour_t, m_uTag));
  }
};

// A block whose construction field "kind" picks which of two objects the parse fills.
class ThingCommand_c : public ExtConCommand_c {
 public:
  ThingCommand_c() : ExtConCommand_c("Thing") {
    // A construction field is stored in the command itself, because ConstructObject reads it
    // before there is an object to fill. Its default of 0 selects no object, so "thing { }" fails.
    SetConstructionFlag(true);
    AddInt("kind", OwnMemberOffset(&m_iKind), 0);
    SetConstructionFlag(false);
    AddFloat("speed", offsetof(Thing_t, m_fSpeed), 1.5f);
    AddInt("count", offsetof(Thing_t, m_iCount));
    AddDword("mask", offsetof(Thing_t, m_uMask), 7u);
    AddBool("on", offsetof(Thing_t, m_bOn), false);
    AddString("name", offsetof(Thing_t, m_szName), sizeof(Thing_t::m_szName), "none");
    const float pos[3] = {1, 2, 3};
    AddFloatArray("pos", offsetof(Thing_t, m_afPos), 3, pos);
    Colour_t colour{0.5f, 0.75f, 9};
    AddCommandRecord("colour", offsetof(Thing_t, m_Colour), "colour", sizeof(Colour_t), &colour);
    // Shares its offset with count, but being hidden it is absent from the written text that the
    // write-back test expects.
    SetHiddenFlag(true);
    AddInt("secret", offsetof(Thing_t, m_iCount));
    SetHiddenFlag(false);
  }

  // Returns storage inside the command, so nothing is allocated and what one parse stored is still
  // there for the next. Tests that parse repeatedly therefore reset m_First. A null result, as for
  // kind = 3, makes the block fail.
  void* ConstructObject() override {
    ++m_iConstructed;
    if (m_iKind == 1) return &m_First;
    if (m_iKind == 2) return &m_Second;
    return nullptr;
  }
  void OnTargetGiven() override { ++m_iTargetGiven; }
  void OnParseEnd() override { ++m_iParseEnds; }
  void OnParseFailed() override { ++m_iParseFailures; }
  // Saves the target seen during writing, since GetTarget is null again once the write has
  // returned.
  void OnWriteBegin() override { m_pWriteTarget = GetTarget(); }

  int32_t m_iKind = 0;
  int m_iConstructed = 0;
  int m_iTargetGiven = 0;
  int m_iParseEnds = 0;
  int m_iParseFailures = 0;
  void* m_pWriteTarget = nullptr;
  Thing_t m_First = MakeUntouched();
  Thing_t m_Second = MakeUntouched();
};

class ExtConTest : public testing::Test {
 protected:
  // Shuts the module down first so that commands registered earlier cannot answer to the same
  // names. The fixture keeps a plain pointer to the Thing command and deletes neither command.
  void SetUp() override {
    GetModuleExtCon()->Shutdown();
    GetModuleExtCon()->RegisterCommand(new ColourCommand_c);
    m_pThing = new ThingCommand_c;
    GetModuleExtCon()->RegisterCommand(m_pThing);
  }
  void TearDown() override { GetModuleExtCon()->Shutdown(); }

  bool Run(const std::string& text) { return ExtConExecuteBlock(text.data(), text.size()); }
  // Clears the target afterwards, so that a later Run constructs its object again instead of
  // filling the caller's local struct.
  bool RunOn(Thing_t* target, const std::string& text) {
    m_pThing->SetTarget(target);
    bool ok = Run(text);
    m_pThing->SetTarget(nullptr);
    return ok;
  }

  ThingCommand_c* m_pThing = nullptr;
};
}  // namespace

// Block names ignore case, commas and line breaks are interchangeable with spaces, and the field
// order is free.
TEST_F(ExtConTest, FieldsInAnyOrderAndSeparatorsParseTheSame) {
  const char* texts[] = {
      "thing { kind = 1 speed = 2.5 count = -7.9 mask = -1 on = 1 name = \"abc\" pos = { 4 5 6 } }",
      "THING{kind=1,pos={4,5,6},name=\"abc\",on=1.0,mask=-1,count=-7.9,speed=2.5}",
      "thing\r\n{\r\n\tmask = -1\r\n\ton = 1\r\n\tkind = 1\r\n\tcount = -7.9, speed = 2.5\r\n"
      "\tname = \"abc\"\r\n\tpos = { 4, 5, 6 }\r\n}\r\n",
  };
  for (const char* text : texts) {
    // Each text fills the same m_First, so without this reset a field missed by one spelling would
    // still hold the value from the spelling before.
    m_pThing->m_First = MakeUntouched();
    ASSERT_TRUE(Run(text)) << text;
    const Thing_t& t = m_pThing->m_First;
    EXPECT_EQ(t.m_fSpeed, 2.5f);
    // An integer field drops the fraction, so -7.9 gives -7, while -1 in an unsigned field wraps
    // to 4294967295.
    EXPECT_EQ(t.m_iCount, -7);
    EXPECT_EQ(t.m_uMask, 4294967295u);
    EXPECT_EQ(t.m_bOn, 1);
    EXPECT_STREQ(t.m_szName, "abc");
    EXPECT_EQ(t.m_afPos[2], 6.0f);
    // The nested block was not mentioned: its default object is applied field by field.
    EXPECT_EQ(t.m_Colour.m_fRed, 0.5f);
    EXPECT_EQ(t.m_Colour.m_uTag, 9u);
  }
  // The constructed object is released as target when the parse ends, otherwise the next block
  // would fill it without calling ConstructObject.
  EXPECT_EQ(m_pThing->GetTarget(), nullptr);
}

// Unknown fields are skipped when their value is a number or a string, but a braced value for one
// fails the block. A bool takes only 0 or 1, and an array needs exactly its declared number of
// elements.
TEST_F(ExtConTest, DefaultsUnknownFieldsAndErrors) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"thing { kind = 1 }", true},
      {"thing { kind = 1 unknown = 5 }", true},
      {"thing { kind = 1 unknown = \"text\" speed = 3 }", true},
      {"thing { kind = 1 unknown = { 1 2 } }", false},
      {"thing { kind = 1 on = 2 }", false},
      {"thing { kind = 1 on = 0.5 }", false},
      {"thing { kind = 1 pos = { 1 2 } }", false},
      {"thing { kind = 1 pos = { 1 2 3 4 } }", false},
      {"thing { kind = 1 name = \"toolongname\" }", false},
      {"thing { kind = 1 name = \"seven77\" }", true},
      {"thing { kind = 1 speed = \"fast\" }", false},
      {"thing { kind = 1 speed 3 }", false},
      {"thing { kind = 1 5 = 3 }", false},
      {"thing { kind = 1 ", false},
      {"thing { kind = 1 ]", false},
      {"thing kind = 1 }", false},
      {"thing { kind = 3 }", false},  // no object constructed
      {"thing { }", false},
      {"other { kind = 1 }", false},
      {"{ kind = 1 }", false},
      {"", false},
      {"thing { kind = 1 name = \"open }", false},
      {"thing { kind = 1 colour = { red = 2 } }", true},
      {"thing { kind = 1 colour = { red = 2 } ", false},
      {"thing { kind = 1 colour = { hue = 2 } }", true},
      {"thing { kind = 1 colour = 5 }", false},
  };
  for (const Case& c : cases) {
    m_pThing->m_First = MakeUntouched();
    EXPECT_EQ(Run(c.text), c.ok) << c.text;
  }

  m_pThing->m_First = MakeUntouched();
  ASSERT_TRUE(Run("thing { kind = 1 colour = { red = 2 } }"));
  const Thing_t& t = m_pThing->m_First;
  // Speed, mask, on, name and pos were not given, so these values are the defaults declared in
  // ThingCommand_c.
  EXPECT_EQ(t.m_fSpeed, 1.5f);
  EXPECT_EQ(t.m_uMask, 7u);
  EXPECT_EQ(t.m_bOn, 0);
  EXPECT_STREQ(t.m_szName, "none");
  EXPECT_EQ(t.m_afPos[0], 1.0f);
  // A field without a default keeps the target's value; inside the nested block only red was
  // given, green has no default and tag none either.
  Thing_t untouched = MakeUntouched();
  EXPECT_EQ(t.m_iCount, untouched.m_iCount);
  EXPECT_EQ(t.m_Colour.m_fRed, 2.0f);
  EXPECT_EQ(t.m_Colour.m_fGreen, untouched.m_Colour.m_fGreen);
  EXPECT_EQ(t.m_Colour.m_uTag, untouched.m_Colour.m_uTag);
}

TEST_F(ExtConTest, AFailingBodyKeepsWhatTheSecondPassStored) {
  m_pThing->m_Second = MakeUntouched();
  // A bad value inside a nested body is found only by the second pass (the first skips nested
  // bodies as balanced braces), after speed and count were stored.
  EXPECT_FALSE(Run("thing { kind = 2 speed = 9 count = 4 colour = { red = x } mask = 3 }"));
  EXPECT_EQ(m_pThing->m_Second.m_fSpeed, 9.0f);
  EXPECT_EQ(m_pThing->m_Second.m_iCount, 4);
  // Mask comes after the failing block and keeps its fill bytes: neither the given 3 nor its
  // default of 7 was stored.
  EXPECT_EQ(m_pThing->m_Second.m_uMask, MakeUntouched().m_uMask);
  EXPECT_EQ(m_pThing->m_First.m_fSpeed, MakeUntouched().m_fSpeed);
}

TEST_F(ExtConTest, AGivenTargetIsFilledWithoutConstruction) {
  Thing_t target = MakeUntouched();
  int constructed = m_pThing->m_iConstructed;
  // No kind is given here. Without a target that would construct nothing and fail, but a target
  // set beforehand makes construction unnecessary.
  ASSERT_TRUE(RunOn(&target, "thing { speed = 4 count = 2 }"));
  EXPECT_EQ(target.m_fSpeed, 4.0f);
  EXPECT_EQ(target.m_iCount, 2);
  EXPECT_EQ(m_pThing->m_iConstructed, constructed);
  EXPECT_EQ(m_pThing->m_iTargetGiven, 1);
  EXPECT_EQ(m_pThing->m_iParseEnds, 1);
}

TEST_F(ExtConTest, WritesBlocksBackAndReadsThemEqual) {
  Thing_t t = MakeUntouched();
  t.m_fSpeed = 0.1f;
  t.m_iCount = -3;
  t.m_uMask = 4294967295u;
  t.m_bOn = 1;
  std::strcpy(t.m_szName, "ab");
  // Floats are written with six significant digits, so this one becomes 1.23457e+06 and reads back
  // as 1234570. The other values survive the round trip unchanged.
  t.m_afPos[0] = 1234567.0f;
  t.m_afPos[1] = -0.5f;
  t.m_afPos[2] = 0.0f;
  t.m_Colour = {0.25f, 1.0f, 3};
  // Kind is a member of the command, not of Thing_t, so the writer takes it from here and not from
  // t.
  m_pThing->m_iKind = 2;
  char buffer[1024];
  ASSERT_TRUE(ExtConWriteBlockText(buffer, sizeof(buffer), &t, m_pThing));
  EXPECT_STREQ(buffer,
               "Thing {\n"
               "\tkind = 2\n"
               "\tspeed = 0.1\n"
               "\tcount = -3\n"
               "\tmask = 4294967295\n"
               "\ton = 1\n"
               "\tname = \"ab\"\n"
               "\tpos = { 1.23457e+06, -0.5, 0 }\n"
               "\tcolour = { red=0.25 green=1 tag=3 }\n"
               "}\n\n");

  // Cleared so that only the "kind = 2" in the text can direct the parse to m_Second.
  m_pThing->m_iKind = 0;
  m_pThing->m_Second = MakeUntouched();
  ASSERT_TRUE(Run(buffer));
  const Thing_t& back = m_pThing->m_Second;
  EXPECT_EQ(back.m_fSpeed, 0.1f);
  EXPECT_EQ(back.m_uMask, 4294967295u);
  EXPECT_STREQ(back.m_szName, "ab");
  EXPECT_EQ(back.m_afPos[0], 1234570.0f);
  EXPECT_EQ(back.m_Colour.m_uTag, 3u);

  // A buffer that is too small reports the overflow and stays terminated.
  char small[40];
  // The first three lines take 31 characters and the count line brings them to 43, so the block
  // cannot fit in 40.
  EXPECT_FALSE(ExtConWriteBlockText(small, sizeof(small), &t, m_pThing));
  EXPECT_LT(std::strlen(small), sizeof(small));
}

// Names may have 64 characters and numbers 32. The long numbers, 1e31 and 1e32, both lie within
// float range, so it is the length that decides. The 64-letter name is then skipped as an unknown
// field.
TEST_F(ExtConTest, TokenizerLimitsAndTheEndOfTheText) {
  std::string ident65 = "thing { " + std::string(65, 'a') + " = 1 kind = 1 }";
  EXPECT_FALSE(Run(ident65));
  std::string ident64 = "thing { " + std::string(64, 'a') + " = 1 kind = 1 }";
  EXPECT_TRUE(Run(ident64));
  EXPECT_FALSE(Run("thing { kind = 1 speed = 1" + std::string(32, '0') + " }"));
  EXPECT_TRUE(Run("thing { kind = 1 speed = 1" + std::string(31, '0') + " }"));
  EXPECT_FALSE(Run("thing { kind = 1 name = \"" + std::string(1025, 'x') + "\" }"));

  // The reader stops at the length it is given: the closing brace lies past it here.
  std::string text = "thing { kind = 1 }";
  EXPECT_FALSE(ExtConExecuteBlock(text.data(), text.size() - 1));
  EXPECT_TRUE(ExtConExecuteBlock(text.data(), text.size()));
}

TEST_F(ExtConTest, BlocksWrittenToAFile) {
  std::string path = test::ScratchDir() + "/blocks.txt";
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  Thing_t t = MakeUntouched();
  std::strcpy(t.m_szName, "x");
  EXPECT_TRUE(ExtConWriteBlock(file, &t, m_pThing));
  // A block that needs more than 4095 characters writes nothing at all.
  auto* wide = new ExtConCommand_c("wide");
  // The fields all use offset 0, so a single float serves as the target. Written as
  // "\tfield_number_0 = 1\n" they take 20 to 22 characters each, 4290 in all, which exceeds the
  // limit.
  for (int i = 0; i < 200; ++i) wide->AddFloat(("field_number_" + std::to_string(i)).c_str(), 0);
  GetModuleExtCon()->RegisterCommand(wide);
  float value = 1;
  EXPECT_FALSE(ExtConWriteBlock(file, &value, wide));
  CloseHandle(file);
  std::string text = test::ReadFile(path);
  EXPECT_EQ(text.rfind("Thing {\n\tkind = ", 0), 0u);
  EXPECT_NE(text.find("\tname = \"x\"\n"), std::string::npos);
  EXPECT_EQ(text.find("wide"), std::string::npos);
  // The file still ends with the first block, so the refused one left no partial text behind.
  EXPECT_EQ(text.substr(text.size() - 3), "}\n\n");
}

TEST_F(ExtConTest, HooksOfAFailedParseOfWritingAndRebuiltFields) {
  // A failure before the target exists is no failed parse of it; one in the second pass is.
  EXPECT_FALSE(Run("thing { kind = 1 speed = }"));
  // The first pass finds the missing value before ConstructObject is called, so there is no target
  // yet whose parse could fail.
  EXPECT_EQ(m_pThing->m_iParseFailures, 0);
  EXPECT_FALSE(Run("thing { kind = 1 colour = { red = \"x\" } }"));  // nested bodies: second pass only
  EXPECT_EQ(m_pThing->m_iParseFailures, 1);
  EXPECT_EQ(m_pThing->m_iParseEnds, 0);
  // While a body is written its target is the command's.
  Thing_t t = MakeUntouched();
  char text[4096];
  ASSERT_TRUE(ExtConWriteBlockText(text, sizeof(text), &t, m_pThing));
  EXPECT_EQ(m_pThing->m_pWriteTarget, &t);
  EXPECT_EQ(m_pThing->GetTarget(), nullptr);
  // Fields removed from an index on are no longer declared.
  int count = m_pThing->GetRecordCount();
  // Records are numbered in the order they were added: kind is 0 and speed is 1, so count is the
  // first to go.
  m_pThing->RemoveRecordsFrom(2);
  EXPECT_EQ(m_pThing->GetRecordCount(), 2);
  EXPECT_EQ(m_pThing->FindRecord("count"), nullptr);
  EXPECT_NE(count, 2);
}
