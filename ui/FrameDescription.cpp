// FrameDescription.cpp -- building frames from ".ui" scripts: the description commands, the
// object factory's use and templates.
#include "ui/FrameDescription.h"

#include <cstdio>
#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/MissingFile.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "sound/FMSample.h"
#include "sound/SoundTables.h"
#include "ui/Frame.h"
#include "ui/FrameTexts.h"
#include "ui/FrameWidgets.h"

namespace {
// Turns a layout script into a frame with objects. The Frame_c constructor makes itself the
// current frame and executes the script; each console command in it looks up its row's handler,
// which works on the current frame or object held in these two globals. An object is begun, given
// its properties and then ended, which hands it to the frame, so property commands only work
// between those two points. Templates run a second script inside the first and carry one object
// over. FrameDescriptionRegister has to run before the first script, since the commands exist only
// after it.
Frame_c* g_pCurrentFrame = nullptr;
// Owned here from the begin command until an end command passes it to the frame. Code that clears
// or replaces it must first have deleted it or given it away.
FrameObject_c* g_pCurrentObject = nullptr;

// The array size is deduced, so the copy is cut to fit and terminated; null gives an empty string.
template <size_t N>
void CopyName(char (&out)[N], const char* text) {
  std::snprintf(out, N, "%s", text ? text : "");
}

// Values outside 0..255 wrap instead of being clamped: 256 becomes 0 and -1 becomes 255.
uint32_t Byte(const ConArgs_c& args, int index) { return static_cast<uint32_t>(args.GetInt(index)) & 0xFF; }

// (a << 24) + (r << 16) + (g << 8) + b with each argument an 8-bit integer.
uint32_t Argb(const ConArgs_c& args, int a, int r, int g, int b) {
  // The parameters are argument positions, not values. Scripts write r g b a, so callers pass 3,
  // 0, 1, 2: the arguments 255 128 0 255 give 0xFFFF8000.
  return (Byte(args, a) << 24) + (Byte(args, r) << 16) + (Byte(args, g) << 8) + Byte(args, b);
}

// Passed along with the text names in the text commands; an empty string when no frame is current.
const char* FrameName() { return g_pCurrentFrame ? g_pCurrentFrame->GetName() : ""; }

// The current object, warning once per call when there is none.
FrameObject_c* Current(const char* command) {
  if (!g_pCurrentObject) Warning("%s: no frame object is being described\n", command);
  return g_pCurrentObject;
}

// The current object as the widget class the command addresses.
template <typename T>
T* Current(const char* command, const char* className) {
  FrameObject_c* object = Current(command);
  if (!object) return nullptr;
  // A dynamic_cast is required: the widget classes use virtual inheritance, through which
  // static_cast cannot go down. It also catches a script that uses a command on the wrong kind of
  // object, which then only warns and changes nothing.
  T* typed = dynamic_cast<T*>(object);
  if (!typed) Warning("%s: frame object [%s] is not a %s\n", command, object->GetName(), className);
  return typed;
}

// Deletes an object that was begun and never ended.
void DropUnfinished(const char* command) {
  if (!g_pCurrentObject) return;
  // The warning reads the object's name, so it has to come before the delete.
  Warning("%s: frame object [%s] was not ended and is dropped\n", command, g_pCurrentObject->GetName());
  delete g_pCurrentObject;
  g_pCurrentObject = nullptr;
}

// Looks up one of an object's four sounds and takes a reference on its samples. The record is
// returned even when the samples cannot be loaded, and only a successful load sets the bit in
// m_uSampleRefs.
SoundInfoTable_c* TakeSound(FrameObject_c* object, const char* name, int index) {
  // An empty name means no sound and is accepted silently; a name that is not found is reported as
  // missing.
  SoundInfoTable_c* record = name && name[0] ? SoundInfoFind(name) : nullptr;
  if (!record && name && name[0]) WarnMissingFile(MISSING_SOUND, name);
  // With the sound module off the record is still returned, but no samples are taken and no bit is
  // set.
  if (!record || !g_EngineSettings.m_bClSoundModule) return record;
  if (SoundInfoAcquireSamples(record))
    object->m_uSampleRefs |= static_cast<uint8_t>(1u << index);
  else
    Warning("Frame warning: can't load '%s' (%s) sound!\nFrame  = '%s'\nObject = '%s'\n", record->GetName(),
            record->GetFileName(), g_pCurrentFrame ? g_pCurrentFrame->GetName() : "[unknown]",
            object->GetName()[0] ? object->GetName() : "[unknown]");
  return record;
}

using Run_t = void (*)(const char* command, const ConArgs_c& args);

// Adapts a plain function to the console's command interface, so that the table below needs no
// class for each command.
class ConCmd_Frame_c : public ConsoleCommand_c {
 public:
  ConCmd_Frame_c(const char* name, const char* signature, const char* help, Run_t run)
      : ConsoleCommand_c(name, signature), m_pfnRun(run) {
    m_pHelp = help;
    // Object names and trigger states are words a layout may leave unquoted even when they
    // begin with a digit ("3daudio_check", "512"): each is taken whole.
    m_bNumberWordsAsText = true;
  }
  // The command's own name is passed on so that shared helpers such as Current can name it in
  // their warnings.
  void Execute(const ConArgs_c& args, bool& result) override { m_pfnRun(m_sName, args); }

 private:
  Run_t m_pfnRun;
};

// One row of the command table. In the signature s stands where the handler reads a string and n
// where it reads a number; a vector takes three n, so in "ssnnn" the vector starts at argument 2.
struct CommandSpec_t {
  const char* m_pName;
  const char* m_pSignature;
  const char* m_pHelp;
  Run_t m_pfnRun;
};

// Drops any object still open, then makes the new one current. If the factory returns null, the
// property commands that follow each warn and do nothing.
void ObjectBegin(const char* command, const ConArgs_c& args) {
  DropUnfinished(command);
  char type[256];
  CopyName(type, args.GetString(0));
  g_pCurrentObject = g_pfnFrameObjectFactory(type);
}

void ObjectEnd(const char* command, const ConArgs_c&) {
  FrameObject_c* object = Current(command);
  if (!object) return;
  if (!g_pCurrentFrame) {
    // The object stays current here, so it is still owned and a later DropUnfinished can delete
    // it.
    Warning("%s: no frame is being described\n", command);
    return;
  }
  g_pCurrentFrame->AddObject(object, false);
  // The frame owns the object from here on. Leaving the pointer set would let the next
  // DropUnfinished delete an object that is still in the frame's list.
  g_pCurrentObject = nullptr;
  // Runs once the script has set every property and the object is in its frame, and before
  // OnCreated.
  object->ApplyProperties();
  object->OnCreated();
}

// Builds a whole frame from the template file, takes its first object out and makes that the
// current object of the outer frame. Property commands up to Frame_Template_End then override what
// the template set.
void TemplateInsert(const char* command, const ConArgs_c& args) {
  DropUnfinished(command);
  // The nested constructor replaces g_pCurrentFrame, and a Frame_End in the template clears it, so
  // the outer frame has to be remembered here.
  Frame_c* outer = g_pCurrentFrame;
  char file[64];
  // Copied before the nested script runs, for use after it. Names longer than 63 characters are
  // cut in this copy, while the full argument is what gets executed.
  CopyName(file, args.GetString(0));
  Frame_c* scratch = new Frame_c(args.GetString(0), true);
  // Only the first object in the list is used; others in the template are deleted with the scratch
  // frame.
  FrameObject_c* taken = scratch->GetFirstObject();
  // A frame owns its objects, so the object must leave the list before the scratch frame is
  // deleted or it would be deleted too.
  if (taken) scratch->RemoveObject(taken);
  delete scratch;
  g_pCurrentFrame = outer;
  // Set even when the template held no object: current is then null, and the commands that follow
  // warn.
  g_pCurrentObject = taken;
  if (!taken) return;
  // Marks where the object came from, so that it can be told from one described in place.
  taken->m_bTemplate = 1;
  CopyName(taken->m_szTemplateFile, file);
}

// Hands the template's object to the outer frame. It already went through an end command in the
// scratch frame, so OnCreated and ApplyProperties run on it a second time and have to bear that.
// They also run in the opposite order to ObjectEnd.
void TemplateEnd(const char* command, const ConArgs_c&) {
  FrameObject_c* object = Current(command);
  if (!object) return;
  if (!g_pCurrentFrame) {
    Warning("%s: no frame is being described\n", command);
    return;
  }
  g_pCurrentFrame->AddObject(object, false);
  // Cleared before the two hooks, since the frame already owns the object.
  g_pCurrentObject = nullptr;
  object->OnCreated();
  object->ApplyProperties();
}

// Makes a handler for any object type: a lambda without captures, which converts to Run_t. The
// body sees the object as o and is skipped, after a warning, when no object is current.
#define OBJECT(...)                                \
  [](const char* command, const ConArgs_c& args) { \
    if (FrameObject_c* o = Current(command)) {     \
      __VA_ARGS__;                                 \
    }                                              \
  }
// The same for one widget class, whose name is also turned into text for the warning. The body is
// variadic because braces do not protect commas in macro arguments, as in the initializer of the
// texcoord set.
#define TYPED(Class, ...)                             \
  [](const char* command, const ConArgs_c& args) {    \
    if (Class* o = Current<Class>(command, #Class)) { \
      __VA_ARGS__;                                    \
    }                                                 \
  }

// Some rows change their arguments. Position takes two corners, so 0.1 0.2 0.4 0.6 gives a size of
// 0.3 by 0.4. Blend counts from 0 and adds 1 to each value: 0 4 5 is stored as 1, 5, 6.
// Frame_Object_Flags replaces the whole flag word, including bits set by a constructor, such as a
// button's FRAME_FADING. Sounds releases the earlier sounds before taking new ones, so repeating
// it does not pile up references. Frame_Begin does nothing, because the constructor has made the
// frame current before the script starts.
const CommandSpec_t kCommands[] = {
    {"Frame_Begin", "", "// creates a new frame", [](const char*, const ConArgs_c&) {}},
    {"Frame_End", nullptr, "// adds frame to a list of frames",
     [](const char* command, const ConArgs_c&) {
       // An object still open here never reached the frame, so nothing else would delete it.
       DropUnfinished(command);
       // Only ends the description; linking is left to the constructor. An object ended after this
       // point finds no frame and is not added.
       g_pCurrentFrame = nullptr;
     }},
    {"Frame_Object_Begin", "s", "[object_type] // creates new object", ObjectBegin},
    {"Frame_Object_Name", "s", "[name] // assigns name to frame object",
     OBJECT(o->SetName(args.GetString(0)))},
    {"Frame_Object_Tooltip", "s", "[name]", OBJECT(o->m_pTooltip = FrameFindTooltip(args.GetString(0)))},
    {"Frame_Object_Position", "nnnn", "[x0] [y0] [x1] [y1] [z] // assign position", OBJECT({
       o->SetPositionDirect(args.GetFloat(0), args.GetFloat(1));
       o->SetSize(args.GetFloat(2) - args.GetFloat(0), args.GetFloat(3) - args.GetFloat(1));
     })},
    {"Frame_Object_End", nullptr, "// adds object to a frame", ObjectEnd},
    {"Frame_Object_Color", "nnnn", "[r] [g] [b] [a] // sets object color", OBJECT({
       o->SetColor(Argb(args, 3, 0, 1, 2));
       o->m_uOpacity = Byte(args, 3);
     })},
    {"Frame_Object_LightDirection", "nnn", "[vector] // sets mesh directional light",
     TYPED(FrameMesh_c,
           {
             o->m_LightDirection = args.GetVector3(0);
             o->m_bLightGiven = true;
           })},
    {"Frame_Object_Picture", "s", "[name] // sets object picture name",
     TYPED(FramePicture_c, o->SetTextureName(args.GetString(0)))},
    {"Frame_Object_OverPicture", "s", "[name] // sets object over picture name",
     TYPED(FrameButton_c,
           if (FramePicture_c* over = o->GetOverPicture()) over->SetTextureName(args.GetString(0)))},
    {"Frame_Object_Mesh", "ssnnn", "[name][floats] // sets mesh parameters",
     TYPED(FrameMesh_c,
           {
             o->SetMesh(args.GetString(0));
             o->SetAnimation(args.GetString(1), true);
             o->m_Rotation = args.GetVector3(2);
           })},
    {"Frame_Object_Font", "snnnn", "[fontname] [height] [weight] [kerning] [linespacing] // sets font",
     TYPED(FrameText_c, { o->SetFont(args.GetString(0), args.GetFloat(3), args.GetFloat(4)); })},
    {"Frame_Object_Text", "s", "[text] // sets current object text",
     TYPED(FrameText_c,
           {
             char techName[64];
             CopyName(techName, args.GetString(0));
             o->SetTextTechName(FrameName(), techName);
           })},
    {"Frame_Object_TextJust", "n", "// sets current object text justification params",
     TYPED(FrameText_c, o->m_uJustification = static_cast<uint32_t>(args.GetInt(0)))},
    {"Frame_Object_Text_Scroll", "nnnn", "defines scroll speed",
     TYPED(FrameTextScroll_c,
           {
             o->m_fSpeedX = args.GetFloat(0);
             o->m_fSpeedY = args.GetFloat(1);
             o->m_fStartX = args.GetFloat(2);
             o->m_fStartY = args.GetFloat(3);
           })},
    {"Frame_Object_MenuText_Font", "snnnnnn", "// menu text font name",
     TYPED(FrameMenuText_c,
           {
             CopyName(o->m_szMenuFont, args.GetString(0));
             o->m_uMenuColor = Argb(args, 6, 3, 4, 5);
           })},
    {"Frame_Object_Texcoords", "nnnn", "[x0] [y0] [x1] [y1] // texture coords",
     TYPED(FramePicture_c,
           {
             o->m_fTu0 = args.GetFloat(0);
             o->m_fTv0 = args.GetFloat(1);
             o->m_fTu1 = args.GetFloat(2);
             o->m_fTv1 = args.GetFloat(3);
           })},
    {"Frame_Object_TexOvercoords", "nnnn", "[x0] [y0] [x1] [y1] // texture coords",
     TYPED(FrameButton_c,
           {
             if (FramePicture_c* over = o->GetOverPicture()) {
               // Only the over picture's coordinates change; the button's own are set by
               // Frame_Object_Texcoords. A button without an over picture ignores the command
               // silently.
               over->m_fTu0 = args.GetFloat(0);
               over->m_fTv0 = args.GetFloat(1);
               over->m_fTu1 = args.GetFloat(2);
               over->m_fTv1 = args.GetFloat(3);
             }
           })},
    {"Frame_Object_Blend", "nnn", "BLEND_OP BLEND_SRC BLEND_DST // sets object blend", OBJECT({
       o->m_uBlendOp = static_cast<uint32_t>(args.GetInt(0)) + 1;
       o->m_uSrcBlend = static_cast<uint32_t>(args.GetInt(1)) + 1;
       o->m_uDestBlend = static_cast<uint32_t>(args.GetInt(2)) + 1;
     })},
    {"Frame_Object_Picture_Scroll", "nn", "defines scroll speed",
     TYPED(FrameScrollingPicture_c,
           {
             o->m_fSpeedU = args.GetFloat(0);
             o->m_fSpeedV = args.GetFloat(1);
           })},
    {"Frame_Object_Picture_Tile", "nnnn", "defines tile params",
     TYPED(FrameTiledPicture_c,
           {
             o->m_fTileScaleX = args.GetFloat(0);
             o->m_fTileScaleY = args.GetFloat(1);
             o->m_fTileOffsetX = args.GetFloat(2);
             o->m_fTileOffsetY = args.GetFloat(3);
           })},
    {"Frame_Object_Picture_Texsize", "nn", "",
     TYPED(FrameTiledPicture_c,
           {
             o->m_fTexSizeX = args.GetFloat(0);
             o->m_fTexSizeY = args.GetFloat(1);
           })},
    {"Frame_Object_Picture_Adjust", "nnnnn", "[ffffb] defines clip rectangle and auto-adjust",
     TYPED(FramePicture_c,
           {
             auto clamp = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
             o->m_fTop = clamp(args.GetFloat(0));
             o->m_fBottom = clamp(args.GetFloat(1));
             o->m_fLeft = clamp(args.GetFloat(2));
             o->m_fRight = clamp(args.GetFloat(3));
           })},
    {"Frame_Object_Picture_Add_Texcoords", "nnnnss", "adds texcoords to multipicture",
     TYPED(FrameMultiPicture_c,
           {
             FrameTexcoordSet_t set = {
                 args.GetFloat(0), args.GetFloat(1), args.GetFloat(2), args.GetFloat(3), "", ""};
             CopyName(set.m_szTexture, args.GetString(4));
             CopyName(set.m_szName, args.GetString(5));
             o->AddTexcoords(set);
           })},
    {"Frame_Object_Picture_Set_Texcoords", "n", "set current texcoord state",
     TYPED(FrameMultiPicture_c, o->SetTexcoordsIndex(args.GetInt(0)))},
    {"Frame_Object_Video_Cycled", "n", "is video cycled?",
     TYPED(FrameVideo_c, o->m_bCycled = args.GetBool(0))},
    {"Frame_Object_Sounds", "ssss", "defines object sounds", OBJECT({
       o->ReleaseSounds();
       o->m_pActivateSound = TakeSound(o, args.GetString(0), 0);
       o->m_pDeactivateSound = TakeSound(o, args.GetString(1), 1);
       o->m_pActiveSound = TakeSound(o, args.GetString(2), 2);
       o->m_pClickSound = TakeSound(o, args.GetString(3), 3);
     })},
    {"Frame_Object_time_activation", "n", "defines object activation time",
     OBJECT(o->m_fActivationTime = args.GetFloat(0))},
    {"Frame_Object_time_deactivation", "n", "defines object deactivation time",
     OBJECT(o->m_fDeactivationTime = args.GetFloat(0))},
    {"Frame_Object_TextTrigger", "s", "defines text trigger header",
     TYPED(FrameTextTrigger_c, o->SetHeaderTechName(FrameName(), args.GetString(0)))},
    {"Frame_Object_TextTrigger_AddState", "s", "adds string state to a trigger",
     TYPED(FrameTextTrigger_c, o->AddStateTechName(FrameName(), args.GetString(0)))},
    {"Frame_Object_TextList_addline", "s", "adds string to a list",
     TYPED(FrameTextList_c, o->AddStringTechName(FrameName(), args.GetString(0)))},
    {"Frame_Object_TextList_Visible", "n", "set visible lines number",
     TYPED(FrameTextList_c, o->m_iVisibleLines = args.GetInt(0))},
    {"Frame_Object_TextList_Interval", "n", "set line interval in automatic mode",
     TYPED(FrameTextList_c, o->m_fInterval = args.GetFloat(0))},
    {"Frame_Object_TextList_SelectedColor", "nnnn", "set selected color",
     TYPED(FrameTextList_c, o->m_uSelectedColor = Argb(args, 3, 0, 1, 2))},
    {"Frame_Object_TextList_Flags", "n", "misc text list flags",
     TYPED(FrameTextList_c, o->m_uListFlags = static_cast<uint32_t>(args.GetInt(0)))},
    {"Frame_Object_TextInput_MaxChars", "n", "max number of character in a text input",
     TYPED(FrameTextInput_c, o->m_iMaxChars = args.GetInt(0))},
    {"Frame_Object_TextInput_Flags", "n", "misc input flags",
     TYPED(FrameTextInput_c, o->m_uInputFlags = static_cast<uint32_t>(args.GetInt(0)))},
    {"Frame_Object_TextInput_Cursor", "nnnn", "cursor color",
     TYPED(FrameTextInput_c, o->m_uCursorColor = Argb(args, 3, 0, 1, 2))},
    {"Frame_Object_Slider_Limits", "nnnn", "[x] [y] [isVertical] [range] set up a slider",
     TYPED(FrameSlider_c,
           {
             o->m_fMinimum = args.GetFloat(0);
             o->m_fMaximum = args.GetFloat(1);
             o->m_bVertical = args.GetInt(2) != 0;
             o->m_fMargin = args.GetFloat(3);
           })},
    {"Frame_Object_Slider_Btn", "nn", "slider button size",
     TYPED(FrameSlider_c,
           {
             o->m_fThumbW = args.GetFloat(0);
             o->m_fThumbH = args.GetFloat(1);
           })},
    {"Frame_Object_Particle", "snnnnnn", "defines particle parameters",
     TYPED(FrameParticle_c,
           {
             o->m_Rotation = args.GetVector3(1);
             o->m_Scale = args.GetVector3(4);
             o->SetEffect(args.GetString(0));
           })},
    {"Frame_Object_EditorFlags", "n", "defines object natural scaling and freezing",
     OBJECT(o->m_uEditorFlags = static_cast<uint32_t>(args.GetInt(0)))},
    {"Frame_Object_Flags", "n", "defines object flags f.e. disabling an object",
     OBJECT(o->m_uFlags = static_cast<uint32_t>(args.GetInt(0)))},
    {"Frame_Object_Picture_Angle", "nn", "defines picture rotation angle",
     TYPED(FramePicture_c,
           {
             o->m_fAngle = args.GetFloat(0);
             o->m_bFitRotation = args.GetBool(1);
           })},
    {"Frame_Object_Picture_RotOffset", "nnn", "",
     TYPED(FramePicture_c,
           {
             o->m_bRotOffset = args.GetBool(0);
             o->m_fRotOffsetX = args.GetFloat(1);
             o->m_fRotOffsetY = args.GetFloat(2);
           })},
    {"Frame_Template_Insert", "s", "// inserts template with defined filename", TemplateInsert},
    {"Frame_Template_End", nullptr, "// ends the creation of a template object", TemplateEnd},
    {"Frame_Object_UseInstanceBox", "n", "", TYPED(FrameMesh_c, o->m_bUseInstanceBox = args.GetBool(0))},
    {"Frame_Object_CenterProjection", "n", "", TYPED(FrameMesh_c, o->m_bCenterProjection = args.GetBool(0))},
    {"Frame_Object_CenterOffset", "nn", "",
     TYPED(FrameMesh_c,
           {
             o->m_fCenterOffsetX = args.GetFloat(0);
             o->m_fCenterOffsetY = args.GetFloat(1);
           })},
    {"Frame_Object_Projection", "nnnn", "// sets projection parameters",
     TYPED(FrameMesh_c,
           {
             o->m_iProjectionKind = args.GetInt(3);
             o->m_fFov = args.GetFloat(0);
             o->m_fNear = args.GetFloat(1);
             o->m_fFar = args.GetFloat(2);
           })},
    {"Frame_Object_Light_Ambient", "nnn", "[r] [g] [b] // sets object color",
     TYPED(FrameMesh_c, o->m_uAmbient = (Byte(args, 0) << 16) + (Byte(args, 1) << 8) + Byte(args, 2))},
    {"Frame_Object_ZCoord", "n", "[float] defines object position along z axis", OBJECT({
       if (FrameMesh_c* mesh = dynamic_cast<FrameMesh_c*>(o))
         mesh->m_fDepth = args.GetFloat(0);
       else if (FrameParticle_c* particle = o->AsParticle())
         particle->m_fDepth = args.GetFloat(0);
       else
         Warning("%s: frame object [%s] is not a FrameMesh_c or FrameParticle_c\n", command, o->GetName());
     })},
    {"Frame_Object_Uniform", "n", "uniform or non-uniform scaling",
     TYPED(FrameMesh_c, o->m_bUniform = args.GetBool(0))},
};
#undef OBJECT
#undef TYPED

// Guards g_apCommands, which is indexed by table row: a new command means raising the number both
// here and in that array.
static_assert(sizeof(kCommands) / sizeof(kCommands[0]) == 56, "the description has 56 commands");

// Null until FrameDescriptionRegister first fills it.
ConCmd_Frame_c* g_apCommands[56] = {};
}  // namespace

// Names the frame after its file, runs the script with this frame as the current one and then
// optionally links it. For "ui/menus/options.ui" the name is "options". A null path is treated as
// an empty one.
Frame_c::Frame_c(const char* path, bool link) {
  const char* name = path ? path : "";
  for (const char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  // Searched after the directories are cut off, so a dot in a folder name does not count. The last
  // dot wins: "main.menu.ui" gives "main.menu".
  const char* dot = std::strrchr(name, '.');
  size_t length = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
  // At most 31 characters, which with the terminator fill m_szName; longer names are cut, so two
  // long file names can yield the same frame name.
  std::snprintf(m_szName, sizeof(m_szName), "%.*s", static_cast<int>(length < 31 ? length : 31), name);
  // Has to be set before the script runs, because Frame_Object_End adds to whichever frame is
  // current.
  g_pCurrentFrame = this;
  if (!ConsoleCommandCall("exec", path ? path : ""))
    FatalError("Frame_c::Frame_c : ConsoleExec [%s] failed", path ? path : "");
  // An object begun and not ended by the end of the script is dropped whether or not the script
  // ended its frame: left current, the next frame's script would rename and link it.
  DropUnfinished("Frame_c::Frame_c");
  // Done last, so the frame joins the list only when its objects are in place.
  if (link) Link();
}

void FrameDescriptionRegister() {
  // Made once and kept for the whole run, as static commands: the console never deletes them.
  for (size_t i = 0; i < sizeof(kCommands) / sizeof(kCommands[0]); ++i) {
    const CommandSpec_t& spec = kCommands[i];
    // A repeated call reuses the command objects made the first time and only registers them
    // again.
    if (!g_apCommands[i])
      g_apCommands[i] = new ConCmd_Frame_c(spec.m_pName, spec.m_pSignature, spec.m_pHelp, spec.m_pfnRun);
    ConsoleCommand_c::Register(g_apCommands[i], true);
  }
}

// Abandons a description in progress without a warning. The open object is deleted because it is
// owned here; the frame is only forgotten.
void FrameDescriptionReset() {
  delete g_pCurrentObject;
  g_pCurrentObject = nullptr;
  g_pCurrentFrame = nullptr;
}

Frame_c* FrameDescriptionGetFrame() { return g_pCurrentFrame; }

// Keeps g_pCurrentFrame from dangling when a frame goes away, which matters for a frame whose
// script had no Frame_End and so stayed current. A different current frame is left alone.
void FrameDescriptionForgetFrame(const Frame_c* frame) {
  if (g_pCurrentFrame == frame) g_pCurrentFrame = nullptr;
}
// Null between objects. The pointer is only lent: the object may still be dropped, or pass to its
// frame when it is ended.
FrameObject_c* FrameDescriptionGetObject() { return g_pCurrentObject; }
