// Touches, mouse and keys as a frame sees them, and scripts that drive them.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

namespace dm {
namespace {

// Feeds raw events to an Input, directly or from a ScriptedInput's text, and checks what a frame
// then sees. Events pushed between two BeginFrame calls form one frame: press and release edges
// last for that frame, while holds, positions and touches carry over. A script is parsed once,
// then Feed hands over the events of the given frame and must come before that frame's BeginFrame.
// Helpers build events whose fields change meaning with the kind, such as fingerId for a finger or
// a pad.
InputEvent Ev(InputEvent::Kind kind, float x = 0, float y = 0, int finger = 0) {
  InputEvent e;
  e.kind = kind;
  e.position = {x, y};
  e.fingerId = finger;
  return e;
}

using K = InputEvent::Kind;

// Copies the names out of the input's own list type, so they can be compared with a plain vector
// and printed when they differ.
std::vector<std::string> Names(const NameList& list) {
  return std::vector<std::string>(list.begin(), list.end());
}

TEST(Input, TouchGoesThroughItsPhasesAcrossFrames) {
  Input in;
  in.Push(Ev(K::kTouchDown, 100, 50, 1));
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kBegan);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kStationary);
  in.Push(Ev(K::kTouchMove, 110, 60, 1));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kMoved);
  // The delta is the move since the last frame: (110, 60) - (100, 50).
  EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(10, 10));
  in.Push(Ev(K::kTouchUp, 110, 60, 1));
  in.BeginFrame();
  // A lifted finger stays in the list for the frame that reports its end, and the count drops in
  // the next one.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

// Finger 7 lands before finger 3, so an order by id would put them the other way round. A canceled
// finger also keeps its place for its last frame.
TEST(Input, TwoFingersAreReportedInTheOrderTheyLanded) {
  Input in;
  in.Push(Ev(K::kTouchDown, 100, 100, 7));
  in.Push(Ev(K::kTouchDown, 900, 100, 3));
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  EXPECT_EQ(in.GetTouch(1).position, glm::vec2(900, 100));
  in.Push(Ev(K::kTouchCancel, 0, 0, 7));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kCanceled);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::kStationary);
}

// A tap quicker than a frame (a slow phone, a busy browser) lands in one
// frame and lifts in the next, and a finger landing again straight after
// waits its turn; other fingers go on as usual meanwhile.
TEST(Input, ATapWithinOneFrameLandsThenLiftsAcrossTwoFrames) {
  Input in;
  in.Push(Ev(K::kTouchDown, 100, 50, 4));
  in.Push(Ev(K::kTouchDown, 700, 50, 9));
  // Finger 4 lands and lifts before any frame has seen it. The landing is reported first and the
  // lift is held back for the next frame, so code that looks once a frame misses neither.
  in.Push(Ev(K::kTouchUp, 120, 60, 4));
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kBegan) << "the tap is seen landing";
  EXPECT_EQ(in.GetTouch(0).position, glm::vec2(100, 50));
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::kBegan);
  // The tapping finger lands again and moves; the other one lifts.
  in.Push(Ev(K::kTouchDown, 300, 80, 4));
  in.Push(Ev(K::kTouchMove, 310, 90, 4));
  in.Push(Ev(K::kTouchUp, 700, 50, 9));
  // Finger 4's slot is still taken by the lift held back, so its new landing and move wait. Finger
  // 9 was already seen down, so its lift goes through at once.
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded) << "then lifting, where it lifted";
  EXPECT_EQ(in.GetTouch(0).position, glm::vec2(120, 60));
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::kEnded) << "a finger down a frame lifts at once";
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 4);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kBegan) << "the second landing, a frame later";
  // The move that waited along with the landing is folded into it: the touch begins at (310, 90)
  // and not at (300, 80). The next frame is stationary, so the move is not played a second time.
  EXPECT_EQ(in.GetTouch(0).position, glm::vec2(310, 90));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kStationary);
}

// Edges are kept apart from the hold: a click shorter than a frame shows both edges, though the
// button is already up when the frame is read. Code that asks only for the hold would miss it.
TEST(Input, MousePressAndReleaseInOneFrameReportsBothEdgesButNoHold) {
  Input in;
  in.Push(Ev(K::kMouseDown, 5, 5));
  in.Push(Ev(K::kMouseUp, 5, 5));
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_FALSE(in.GetMouseButton());
  in.Push(Ev(K::kMouseDown, 6, 6));
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButton());
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButton()) << "held across frames without new events";
  EXPECT_FALSE(in.GetMouseButtonDown());
  EXPECT_EQ(in.mousePosition(), glm::vec2(6, 6));
}

TEST(Input, KeysCountOnlyInTheFrameTheyWentDown) {
  Input in;
  InputEvent key;
  key.kind = K::kKeyDown;
  key.key = "f12";
  in.Push(key);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown("f12"));
  EXPECT_FALSE(in.GetKeyDown("f11"));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown("f12"));
}

TEST(Input, HeldKeysLastUntilTheirReleaseAndATapInsideAFrameCountsOnce) {
  Input in;
  const auto key = [&](K kind, const char* name) {
    InputEvent e;
    e.kind = kind;
    e.key = name;
    in.Push(e);
  };
  key(K::kKeyDown, "d");
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown("d"));
  EXPECT_TRUE(in.GetKey("d"));
  for (int frame = 0; frame < 3; ++frame) {
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown("d")) << "no second press while held";
    EXPECT_TRUE(in.GetKey("d")) << "held across frames without new events";
  }
  // Three events in one frame: the release of d ends its hold, and space goes down and up. The tap
  // leaves an edge for GetKeyDown but no hold for GetKey.
  key(K::kKeyUp, "d");
  key(K::kKeyDown, "space");
  key(K::kKeyUp, "space");
  in.BeginFrame();
  EXPECT_FALSE(in.GetKey("d"));
  EXPECT_TRUE(in.GetKeyDown("space"));
  EXPECT_FALSE(in.GetKey("space"));
  EXPECT_TRUE(in.AnyKeyDown({"w", "space"}));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown("space"));
}

// The lists of keys keep the strings they held; a release takes out its own
// key only, and a later frame's presses are its own.
TEST(Input, KeysPressedTogetherKeepTheirOrderAndEachIsLetGoAlone) {
  Input in;
  const auto push = [&](K kind, const char* name) {
    InputEvent e;
    e.kind = kind;
    e.key = name;
    in.Push(e);
  };
  push(K::kKeyDown, "a");
  push(K::kPadButtonDown, "rightshoulder");
  push(K::kKeyDown, "left shift");
  in.BeginFrame();
  // Keys and pad buttons share one list, in the order they were pressed. A pad button gets the
  // "pad:" prefix there, though its event carries the bare name.
  EXPECT_EQ(Names(in.pressedThisFrame()),
            (std::vector<std::string>{"a", "pad:rightshoulder", "left shift"}));
  // Releases the middle one of three held names, so the keys on either side must stay held.
  push(K::kPadButtonUp, "rightshoulder");
  in.BeginFrame();
  EXPECT_TRUE(in.pressedThisFrame().empty());
  EXPECT_TRUE(in.GetKey("a"));
  EXPECT_FALSE(in.GetKey("pad:rightshoulder"));
  EXPECT_TRUE(in.GetKey("left shift"));
  push(K::kKeyUp, "a");
  push(K::kKeyDown, "b");
  in.BeginFrame();
  EXPECT_EQ(Names(in.pressedThisFrame()), (std::vector<std::string>{"b"}));
  EXPECT_FALSE(in.GetKey("a"));
  EXPECT_TRUE(in.GetKey("left shift"));
  EXPECT_TRUE(in.GetKey("b"));
  EXPECT_FALSE(in.GetKeyDown("left shift"));
}

// The device in hand decides which controls the help shows and which
// buttons a desktop battle has: every kind of event reaches one rule. A
// stick resting in its dead zone, or a mouse drifting a few pixels on the
// desk, changes nothing.
TEST(Input, TheDeviceInHandIsTheLastOneThePlayerUsed) {
  using D = Input::Device;
  // In the mouse rows a move of 5 or 31 pixels takes over, while 3 across and 2 down, or 3 alone,
  // does not. In the stick rows 0.3 counts and 0.2 doesn't. A pad that is unplugged hands over to
  // the device used before it, a finger or a key, rather than to none.
  const struct {
    const char* name;
    const char* script;  // on frames 0 to 2
    D last;
  } kCases[] = {
      {"nothing yet", "", D::kNone},
      {"a pad button", "0 pad-connect\n0 pad-down x\n", D::kPad},
      {"a trigger", "0 pad-connect\n0 pad-axis righttrigger 0.9\n", D::kPad},
      {"a stick past its dead zone", "0 pad-connect\n0 pad-axis rightx 0.3\n", D::kPad},
      {"a stick inside its dead zone", "0 pad-connect\n0 pad-axis rightx 0.2\n", D::kNone},
      {"the mouse moving after the pad", "0 mouse-move 100 100\n1 pad x\n2 mouse-move 105 100\n",
       D::kKeysAndMouse},
      {"the mouse drifting after the pad", "0 mouse-move 100 100\n1 pad x\n2 mouse-move 103 102\n",
       D::kPad},
      {"a key after the pad", "0 pad-connect\n0 pad x\n1 key q\n", D::kKeysAndMouse},
      {"a click after the pad", "0 pad-connect\n0 pad x\n1 mouse-down 4 4\n", D::kKeysAndMouse},
      {"a side button after the pad", "0 pad x\n1 mouse-down 0 0 x1\n", D::kKeysAndMouse},
      {"the wheel after the pad", "0 pad-connect\n0 pad x\n1 wheel 1\n", D::kKeysAndMouse},
      {"a finger after the pad", "0 pad-connect\n0 pad x\n1 touch-down 1 4 4\n", D::kTouch},
      {"a finger after a key", "0 key q\n1 touch-down 1 4 4\n", D::kTouch},
      {"a finger still moving after a key", "0 touch-down 1 4 4\n1 key q\n2 touch-move 1 80 80\n",
       D::kKeysAndMouse},
      {"the mouse moving after a finger",
       "0 mouse-move 9 9\n1 touch-down 1 4 4\n2 mouse-move 40 9\n", D::kKeysAndMouse},
      {"the mouse drifting after a finger",
       "0 mouse-move 9 9\n1 touch-down 1 4 4\n2 mouse-move 12 9\n", D::kTouch},
      {"a pad button after a finger", "0 touch-down 1 4 4\n1 pad-connect\n2 pad a\n", D::kPad},
      {"a stick after a finger", "0 touch-down 1 4 4\n1 pad-connect\n2 pad-axis leftx -0.8\n",
       D::kPad},
      {"the last pad unplugged after a finger",
       "0 touch-down 1 4 4\n0 pad-connect\n1 pad x\n2 pad-disconnect\n", D::kTouch},
      {"the last pad unplugged after a key", "0 key q\n0 pad-connect\n1 pad x\n2 pad-disconnect\n",
       D::kKeysAndMouse},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse(c.script, "devices", error)) << error;
    Input in;
    // Three frames are run even when a script has lines for fewer, so the answer also has to
    // survive frames without events.
    for (uint64_t frame = 0; frame < 3; ++frame) {
      script.Feed(frame, in);
      in.BeginFrame();
    }
    EXPECT_EQ(in.lastDevice(), c.last);
    EXPECT_EQ(in.padLastUsed(), c.last == D::kPad);
  }
}

TEST(ScriptedInput, KeyDownHoldsUntilKeyUpAndAPlainKeyIsATap) {
  ScriptedInput script;
  std::string error;
  // The lines are out of order on purpose: an event belongs to the frame it names, not to its
  // place in the text.
  ASSERT_TRUE(script.Parse("1 key-down left\n4 key-up left\n2 key q\n", "keys.txt", error))
      << error;
  Input in;
  std::string held, pressed;
  for (uint64_t frame = 0; frame < 6; ++frame) {
    script.Feed(frame, in);
    in.BeginFrame();
    held += in.GetKey("left") ? '1' : '0';
    pressed += in.GetKeyDown("q") ? '1' : '0';
    EXPECT_FALSE(in.GetKey("q"));
  }
  // One digit for each frame from 0 to 5. The key is held from its press on frame 1 through frame
  // 3, and the release on frame 4 already reads as up.
  EXPECT_EQ(held, "011100");
  EXPECT_EQ(pressed, "001000");
}

TEST(ScriptedInput, DrivesTouchesFrameByFrame) {
  ScriptedInput script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("# walk right\n"
                   "2 touch-down 1 100 80\n"
                   "4 touch-move 1 140 80   # drag\n"
                   "0 key space\n"
                   "6 touch-up 1\n",
                   "walk.txt", error))
      << error;
  Input in;
  // Collects a phase only while a touch is listed: frames 2 to 6 give the five below, and frames
  // 0, 1 and 7 add none. The lift on frame 6 needs no position.
  std::vector<TouchPhase> phases;
  for (uint64_t frame = 0; frame < 8; ++frame) {
    script.Feed(frame, in);
    in.BeginFrame();
    EXPECT_EQ(in.GetKeyDown("space"), frame == 0);
    if (in.touchCount() > 0) phases.push_back(in.GetTouch(0).phase);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::kBegan, TouchPhase::kStationary,
                                             TouchPhase::kMoved, TouchPhase::kStationary,
                                             TouchPhase::kEnded}));
}

// Buttons beside the primary are held and pressed like keys, by name, and
// leave the primary (the menus' click, the fire) alone.
TEST(ScriptedInput, EveryMouseButtonIsReadByItsName) {
  ScriptedInput script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("0 mouse-down 10 20 right\n"
                   "1 mouse-down 10 20 X2\n"
                   "2 mouse-up 10 20 right\n"
                   "3 mouse-down 30 40 left\n",
                   "buttons.txt", error))
      << error;
  Input in;
  // Feeds and begins one frame. Calls must go up by one from 0, since holds build on the frames
  // before.
  const auto frame = [&](uint64_t f) {
    script.Feed(f, in);
    in.BeginFrame();
  };
  frame(0);
  EXPECT_TRUE(in.NamedDown("mouse:right"));
  EXPECT_FALSE(in.GetMouseButtonDown()) << "not the primary";
  EXPECT_FALSE(in.NamedHeld("mouse:left"));
  EXPECT_EQ(Names(in.pressedThisFrame()), (std::vector<std::string>{"mouse:right"}));
  frame(1);
  EXPECT_FALSE(in.NamedDown("mouse:right"));
  EXPECT_TRUE(in.NamedHeld("mouse:right"));
  // The script wrote "X2"; the button is looked up by its lower-case name.
  EXPECT_TRUE(in.NamedDown("mouse:x2"));
  EXPECT_FALSE(in.NamedDown("mouse:x1"));
  frame(2);
  EXPECT_FALSE(in.NamedHeld("mouse:right"));
  EXPECT_TRUE(in.NamedHeld("mouse:x2"));
  frame(3);
  EXPECT_TRUE(in.GetMouseButtonDown()) << "left is the primary";
  EXPECT_TRUE(in.NamedDown("mouse:left"));
  EXPECT_EQ(in.mousePosition(), glm::vec2(30.0f, 40.0f));
}

TEST(ScriptedInput, BadLinesAreReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (Case c : {Case{"x touch-down 1 2 3", "s.txt:1: frame must be"},
                 Case{"\n3 jump", "s.txt:2: unknown event \"jump\""},
                 Case{"1 touch-down 1 20", "s.txt:1: touch-down needs a position"},
                 Case{"1 mouse-up 1 2 3", "s.txt:1: unknown mouse button \"3\""},
                 Case{"1 mouse-down 1 2 right 4", "s.txt:1: unexpected \"4\""},
                 Case{"-4 key a", "s.txt:1: frame must be"},
                 Case{"2 key-up", "s.txt:1: key-up needs a key name"}}) {
    ScriptedInput script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "s.txt", error));
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the expected text.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_EQ(script.size(), 0u);
  }
}

// Names typed in any case or spacing reach the input as the lower-case names
// a real key press or pad gives.
TEST(ScriptedInput, NamesInAnyCaseReachTheInputAsItsOwnNames) {
  ScriptedInput script;
  std::string error;
  // A key name is the rest of the line, so it may hold spaces. A run of them counts as one and the
  // comment is cut off: "Left   Shift  # held" becomes "left shift".
  ASSERT_TRUE(
      script.Parse("0 key Escape\n"
                   "0 KEY-DOWN Left   Shift  # held\n"
                   "0 Key-Down KEYPAD ENTER\n"
                   "0 key F12\n"
                   "0 Pad-Connect\n"
                   "1 pad-down DPLeft\n"
                   "1 PAD-AXIS LeftX 0.5\n"
                   "2 Mouse-Down 10 20\n",
                   "case.txt", error))
      << error;
  Input in;
  script.Feed(0, in);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown("escape"));
  EXPECT_TRUE(in.GetKey("left shift"));
  EXPECT_TRUE(in.GetKey("keypad enter"));
  EXPECT_TRUE(in.GetKeyDown("f12"));
  script.Feed(1, in);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKey("pad:dpleft"));
  // The single axis gives the value as sent. Read as a stick, 0.5 would come out smaller because
  // of the dead zone.
  EXPECT_FLOAT_EQ(in.padAxis(Input::PadAxis::kLeftX), 0.5f);
  script.Feed(2, in);
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown());
}

TEST(ScriptedInput, UnknownNamesOfEveryKindAreReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Key and event names are quoted back as they were typed, pad button and axis names in lower
  // case. An unprintable byte is shown as an escape: the text holds the single byte 1, the message
  // the four characters \x01.
  for (Case c : {Case{"1 key esc", "s.txt:1: unknown key \"esc\""},
                 Case{"\n1 key-down Left Shoe", "s.txt:2: unknown key \"Left Shoe\""},
                 Case{"1 key-up d extra", "s.txt:1: unknown key \"d extra\""},
                 Case{"1 key \x01", "s.txt:1: unknown key \"\\x01\""},
                 Case{"1 key   # a comment", "s.txt:1: key needs a key name"},
                 Case{"1 pad-up Triangle", "s.txt:1: unknown pad button \"triangle\""},
                 Case{"1 pad-axis Wheel 0.5", "s.txt:1: unknown pad axis \"wheel\""},
                 Case{"1 Mouse-Click 3 4", "s.txt:1: unknown event \"Mouse-Click\""}}) {
    ScriptedInput script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "s.txt", error)) << c.text;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_EQ(script.size(), 0u);
  }
}

// Every number a script gives is bounded and whole where it must be: a
// wheel of 1e30 notches once reached the shop's strip and overflowed there.
TEST(ScriptedInput, EveryNumberIsBoundedAndTheEdgesAreTaken) {
  struct Case {
    const char* text;
    const char* expected;  // "" when the line is taken
  };
  // The limits come in pairs, the last value taken beside one refused: wheel -1000 and -1000.5,
  // finger 63 and 64, and the two frame numbers at the end. Those don't fit in 32 bits, so frames
  // have to be read in a wider type. "nan" has a row of its own because it compares false with
  // both ends of a range.
  for (Case c :
       {Case{"1 wheel 1e30", "s.txt:1: wheel needs the notches turned, a number from -1000"},
        Case{"1 wheel -1000", ""}, Case{"1 wheel -1000.5", "s.txt:1: wheel needs"},
        Case{"1 wheel nan", "s.txt:1: wheel needs"},
        Case{"1 mouse-down 1e30 5", "s.txt:1: mouse-down needs a position X Y, each from"},
        Case{"1 mouse-down 100000 -100000", ""},
        Case{"1 mouse-move 5x 3", "s.txt:1: mouse-move needs a position"},
        Case{"1 touch-down 99999999999 5 5", "s.txt:1: touch-down needs a finger number"},
        Case{"1 touch-down 64 5 5", "s.txt:1: touch-down needs a finger number from 0 to 63"},
        Case{"1 touch-up 63", ""},
        Case{"1 pad-connect 5x", "s.txt:1: pad-connect takes a whole pad number"},
        Case{"1 pad-connect 63", ""},
        Case{"1 pad-axis leftx 1e30", "s.txt:1: pad-axis needs a value from -1 to 1"},
        Case{"1099511627777 key a",
             "s.txt:1: frame must be a whole number from 0 to 1099511627776"},
        Case{"1099511627776 key a", ""}}) {
    ScriptedInput script;
    std::string error;
    // An empty expected text marks a row that must parse; the others must fail with that
    // beginning.
    const bool taken = std::string(c.expected).empty();
    EXPECT_EQ(script.Parse(c.text, "s.txt", error), taken) << c.text << ": " << error;
    if (!taken) {
      EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
  }
}

// Builds pad, key and focus events alike: the name goes in key, an axis value in position.x and
// the pad's number in fingerId. Kinds that need no name or value leave the defaults.
InputEvent Pad(InputEvent::Kind kind, const char* name = "", float value = 0.0f, int pad = 0) {
  InputEvent e;
  e.kind = kind;
  e.key = name;
  e.position.x = value;
  e.fingerId = pad;
  return e;
}

TEST(Input, PadButtonsAndTriggersAreHeldLikeKeys) {
  Input in;
  in.Push(Pad(K::kPadButtonDown, "a"));
  // A trigger is an axis that also acts as a button. Along this test 0.49 leaves it up, 0.8
  // presses it, 0.9 keeps it held without a second press, and 0.1 lets it go.
  in.Push(Pad(K::kPadAxis, "righttrigger", 0.49f));
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown("pad:a"));
  EXPECT_TRUE(in.NamedHeld("pad:a"));
  EXPECT_FALSE(in.NamedHeld("pad:righttrigger")) << "under half is not pulled";
  in.Push(Pad(K::kPadAxis, "righttrigger", 0.8f));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown("pad:a"));
  EXPECT_TRUE(in.GetKey("pad:a"));
  EXPECT_TRUE(in.NamedDown("pad:righttrigger"));
  in.Push(Pad(K::kPadAxis, "righttrigger", 0.9f));
  in.BeginFrame();
  EXPECT_FALSE(in.NamedDown("pad:righttrigger")) << "pulled further is no new press";
  EXPECT_TRUE(in.NamedHeld("pad:righttrigger"));
  in.Push(Pad(K::kPadAxis, "righttrigger", 0.1f));
  in.Push(Pad(K::kPadButtonUp, "a"));
  in.BeginFrame();
  EXPECT_FALSE(in.NamedHeld("pad:righttrigger"));
  EXPECT_FALSE(in.GetKey("pad:a"));
}

// The dead zone ends at 0.25 and the rest is stretched over 0 to 1: 0.625 gives (0.625 - 0.25) /
// (1 - 0.25) = 0.5. Without the stretch a stick would jump from 0 to 0.25 at the edge. The pair
// 0.15, -0.15 has a length of about 0.21 and stays inside.
TEST(Input, SticksReadThroughTheirDeadZone) {
  struct Case {
    float x, y;
    glm::vec2 expected;
  };
  for (Case c : {Case{0.2f, 0.0f, {0, 0}}, Case{0.15f, -0.15f, {0, 0}}, Case{1.0f, 0.0f, {1, 0}},
                 Case{0.0f, -1.0f, {0, -1}},
                 Case{0.625f, 0.0f, {0.5f, 0}},  // half way between the zone's edge and full
                 Case{3.0f, 0.0f, {1, 0}}}) {    // out of range is clamped
    Input in;
    in.Push(Pad(K::kPadAxis, "rightx", c.x));
    in.Push(Pad(K::kPadAxis, "righty", c.y));
    in.BeginFrame();
    EXPECT_NEAR(in.padRightStick().x, c.expected.x, 1e-5f) << c.x << "," << c.y;
    EXPECT_NEAR(in.padRightStick().y, c.expected.y, 1e-5f) << c.x << "," << c.y;
    // Moving the right stick's axes must leave the left stick at rest.
    EXPECT_EQ(in.padLeftStick(), glm::vec2(0.0f));
  }
}

TEST(Input, UnpluggingTheLastPadLetsGoOfItAndIsReportedOnce) {
  Input in;
  in.Push(Pad(K::kPadConnected, "", 0, 3));
  in.Push(Pad(K::kPadConnected, "", 0, 5));
  // Sent with pad number 0, not 3 or 5: buttons and axes are kept as one shared state, which lasts
  // until the last pad has gone.
  in.Push(Pad(K::kPadButtonDown, "dpleft"));
  in.Push(Pad(K::kPadAxis, "leftx", -1.0f));
  in.Push(Pad(K::kKeyDown, "d"));
  in.BeginFrame();
  EXPECT_TRUE(in.padConnected());
  in.Push(Pad(K::kPadDisconnected, "", 0, 3));
  in.BeginFrame();
  EXPECT_FALSE(in.padLostThisFrame()) << "another pad is still in";
  EXPECT_TRUE(in.GetKey("pad:dpleft"));
  in.Push(Pad(K::kPadDisconnected, "", 0, 5));
  // A disconnect for a number that was never connected must neither count as a loss nor disturb
  // the one reported in the same frame.
  in.Push(Pad(K::kPadDisconnected, "", 0, 9));  // never seen
  in.BeginFrame();
  EXPECT_TRUE(in.padLostThisFrame());
  EXPECT_FALSE(in.padConnected());
  EXPECT_FALSE(in.GetKey("pad:dpleft"));
  EXPECT_EQ(in.padLeftStick(), glm::vec2(0.0f));
  EXPECT_TRUE(in.GetKey("d")) << "the keyboard is not the pad";
  in.BeginFrame();
  EXPECT_FALSE(in.padLostThisFrame());
}

// A release that happens while another window has the focus may never arrive, so a key still held
// at the loss could stay down for good. Keys, mouse and sticks are therefore all let go at once.
TEST(Input, LosingFocusLetsGoOfEverythingHeld) {
  Input in;
  EXPECT_TRUE(in.focused());
  in.Push(Pad(K::kKeyDown, "d"));
  in.Push(Ev(K::kMouseDown, 10, 10));
  in.Push(Pad(K::kPadAxis, "lefty", 1.0f));
  in.BeginFrame();
  in.Push(Pad(K::kFocusLost));
  in.BeginFrame();
  EXPECT_FALSE(in.focused());
  EXPECT_TRUE(in.focusLostThisFrame());
  EXPECT_FALSE(in.GetKey("d"));
  EXPECT_FALSE(in.GetMouseButton());
  EXPECT_EQ(in.padLeftStick(), glm::vec2(0.0f));
  // The loss is an edge: it is reported when the focus changes, not for each event that says so.
  in.Push(Pad(K::kFocusLost));  // minimised after losing focus: still one loss
  in.BeginFrame();
  EXPECT_FALSE(in.focusLostThisFrame());
  in.Push(Pad(K::kFocusGained));
  in.BeginFrame();
  EXPECT_TRUE(in.focused());
}

TEST(ScriptedInput, DrivesTheGamepadAndTheWindowsFocus) {
  ScriptedInput script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("0 pad-connect 2\n"
                   "1 pad-down x\n"
                   "3 pad-up x\n"
                   "2 pad start\n"
                   "2 pad-axis lefty -0.75\n"
                   "4 focus-lost\n"
                   "5 focus-gained\n"
                   "6 pad-disconnect 2\n",
                   "pad.txt", error))
      << error;
  Input in;
  std::string x, start, focus, connected;
  float lefty = 0.0f;
  for (uint64_t frame = 0; frame < 7; ++frame) {
    script.Feed(frame, in);
    in.BeginFrame();
    x += in.GetKey("pad:x") ? '1' : '0';
    start += in.GetKeyDown("pad:start") ? '1' : '0';
    focus += in.focused() ? '1' : '0';
    connected += in.padConnected() ? '1' : '0';
    // Read on the frame that sets it, because the focus loss on frame 4 returns the sticks to
    // rest.
    if (frame == 2) lefty = in.padAxis(Input::PadAxis::kLeftY);
    EXPECT_FALSE(in.GetKey("pad:start")) << "a tap lets go at once";
  }
  // One digit for each frame from 0 to 6. x is down on frames 1 and 2, focus is away on frame 4
  // alone, and the pad counts as gone on the same frame 6 that unplugs it.
  EXPECT_EQ(x, "0110000");
  EXPECT_EQ(start, "0010000");
  EXPECT_EQ(focus, "1111011");
  EXPECT_EQ(connected, "1111110");
  EXPECT_FLOAT_EQ(lefty, -0.75f);
}

TEST(ScriptedInput, BadGamepadLinesAreReported) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each row breaks one part of a line: no name, an unknown name, a value out of range or not a
  // number, a pad number in words, and an extra word after an event that takes none.
  for (Case c : {Case{"1 pad-down", "s.txt:1: pad-down needs a button name"},
                 Case{"1 pad z", "s.txt:1: unknown pad button \"z\""},
                 Case{"1 pad-axis leftz 0.5", "s.txt:1: unknown pad axis \"leftz\""},
                 Case{"1 pad-axis leftx 2", "s.txt:1: pad-axis needs a value from -1 to 1"},
                 Case{"1 pad-axis leftx nan", "s.txt:1: pad-axis needs a value"},
                 Case{"1 pad-connect one", "s.txt:1: pad-connect takes a whole pad number"},
                 Case{"1 focus-lost now", "s.txt:1: unexpected \"now\""}}) {
    ScriptedInput script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "s.txt", error)) << c.text;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace dm
