/*
 * Exercises the platform bridge, which finds classes by name and calls their methods with loosely
 * typed arguments. Failures do not throw: a wrong class, method or argument gives an empty value
 * or object plus a log line, so the tests check both. The built-in QualityControl class covers
 * static calls with state shared by the whole process, and a Counter registered here covers
 * instances, from construction through calls to the removal of its class.
 */
#include <gtest/gtest.h>

#include "sdk/bridge/bridge.h"
#include "sdk/bridge/quality_control.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::EngineTest;

class BridgeTest : public EngineTest {};

TEST_F(BridgeTest, UnknownClassesAndMethodsLogAndReturnNothing) {
  PlatformClass missing("com.vendor.Missing");
  EXPECT_FALSE(missing.valid());
  EXPECT_TRUE(Logged("error: platform bridge: no class \"com.vendor.Missing\""));
  // A handle to an unknown class can still be called. The log repeats the call with its arguments
  // as written in code: text in quotes, numbers and booleans bare.
  EXPECT_TRUE(missing.CallStatic("start", "x", 1, true).isNone());
  EXPECT_TRUE(Logged("com.vendor.Missing.start(\"x\", 1, true) called on an unknown class"));
  PlatformObject object = missing.New();
  EXPECT_FALSE(object.valid());
  EXPECT_TRUE(object.Call("run").isNone());
  EXPECT_TRUE(Logged("run() called on an empty object"));

  PlatformClass qc(QualityControl::kClassName);
  EXPECT_TRUE(qc.CallStatic("selfDestruct").isNone());
  EXPECT_TRUE(Logged("QualityControl has no static method selfDestruct"));
  EXPECT_FALSE(qc.New().valid()) << "QualityControl is used through its static methods only";
}

TEST_F(BridgeTest, QualityControlLogsWhatItIsAskedAndStartsOnlyOnceCreated) {
  PlatformClass qc("QualityControl");
  ASSERT_TRUE(qc.valid());
  // Order matters for this class: start() before create() answers false and leaves it stopped, and
  // the same call succeeds once create() has run.
  EXPECT_FALSE(qc.CallStatic("start").flag());
  EXPECT_TRUE(Logged("warning: QualityControl: start() before create()"));
  EXPECT_FALSE(qc.CallStatic("isRunning").flag());

  EXPECT_TRUE(qc.CallStatic("create").flag());
  EXPECT_TRUE(qc.CallStatic("start").flag());
  EXPECT_TRUE(Logged("QualityControl: create()"));
  EXPECT_TRUE(Logged("QualityControl: start()"));
  // Looks the class up again through a new handle, so the running state must belong to the class
  // and not to the handle that started it.
  EXPECT_TRUE(PlatformClass("QualityControl").CallStatic("isRunning").flag()) << "one class, one state";

  testing::ResetProcessState();
  EXPECT_FALSE(PlatformClass("QualityControl").CallStatic("isRunning").flag()) << "a fresh process starts stopped";
}

// An instance class: a counter made with a start value and a label.
struct Counter : BridgeObject {
  int value = 0;
  std::string label;
  // Returning nullopt tells the bridge that no such method exists. An "add" with the wrong number
  // or kind of arguments falls through to the same answer, which is why the test below expects
  // "has no method add" for a text argument.
  std::optional<BridgeValue> Call(std::string_view method, const BridgeArgs& args) override {
    if (method == "add" && args.size() == 1 && args[0].kind() == BridgeValue::Kind::Integer) {
      value += args[0].integer();
      return value;
    }
    if (method == "label") return label;
    return std::nullopt;
  }
};

TEST_F(BridgeTest, RegisteredClassesMakeInstancesThatTakeArguments) {
  BridgeClassDefinition def;
  def.name = "com.busway.Counter";
  // A null result means the arguments were refused, and the caller then gets an invalid object.
  // New(10, "laps") passes; New("ten") fails on the argument count before its kind is looked at.
  def.construct = [](const BridgeArgs& args) -> std::shared_ptr<BridgeObject> {
    if (args.size() != 2 || args[0].kind() != BridgeValue::Kind::Integer) return nullptr;
    auto counter = std::make_shared<Counter>();
    counter->value = args[0].integer();
    counter->label = args[1].text();
    return counter;
  };
  Bridge::Register(def);

  PlatformClass counterClass("com.busway.Counter");
  PlatformObject counter = counterClass.New(10, "laps");
  ASSERT_TRUE(counter.valid());
  EXPECT_EQ(counter.Call("add", 5).integer(), 15);
  EXPECT_EQ(counter.Call("label").text(), "laps");
  EXPECT_TRUE(counter.Call("add", "five").isNone()) << "a text where an integer belongs";
  EXPECT_TRUE(Logged("com.busway.Counter has no method add"));

  EXPECT_FALSE(counterClass.New("ten").valid());
  EXPECT_TRUE(Logged("refused new com.busway.Counter(\"ten\")"));

  // Reset drops classes registered at run time but leaves the built-in one available.
  Bridge::Reset();
  EXPECT_FALSE(PlatformClass("com.busway.Counter").valid());
  EXPECT_TRUE(PlatformClass("QualityControl").valid());
}

}  // namespace
}  // namespace busway
