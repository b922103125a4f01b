// Reflection: fields read and written by name, arrays and their bounds, static fields put
// back on a restart, the published instance, and operations called by name with each kind
// of argument, the way scene bindings and the scenario runner use them.
#include "engine/reflection.hpp"

#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Carries one field of each kind under test, an array, two statics and an operation for each
// argument type. Operations write their name and argument to the journal, so a test can tell which
// one ran and what it received.
class ReflectProbe : public engine::Behaviour {
public:
    int score = 0;
    float speed = 1.5f;
    bool music = true;
    std::string playerName = "Kai";
    engine::Ref<engine::Object> target;
    engine::Array<engine::Ref<engine::Object>> spawnPoints;
    // Statics outlive the engine of a single test, so a changed value would leak into the next one
    // without the reset in TearDown.
    static inline int levelNum = 3;
    static inline engine::Ref<ReflectProbe> instance;

    Journal* journal = nullptr;

    void Reset() { note("Reset"); }
    void SetMusic(bool v) { note(std::string("SetMusic ") + (v ? "true" : "false")); }
    void SetLevel(int v) { note("SetLevel " + std::to_string(v)); }
    // Goes through the engine's own formatting, which gives "2.5" where std::to_string would give
    // "2.500000".
    void SetSpeed(float v) { note("SetSpeed " + engine::toString(engine::Value(v))); }
    void SetName(const std::string& v) { note("SetName " + v); }

    // Names given here are the ones the lookups use. The instance line also makes the static
    // reference readable as a field called "instance".
    static void reflect(engine::TypeBuilder<ReflectProbe>& t) {
        VH_INSTANCE(t, instance);
        VH_FIELD(t, score);
        VH_FIELD(t, speed);
        VH_FIELD(t, music);
        VH_FIELD(t, playerName);
        VH_FIELD(t, target);
        VH_FIELD(t, spawnPoints);
        VH_STATIC_FIELD(t, levelNum);
        VH_OP(t, Reset);
        VH_OP(t, SetMusic);
        VH_OP(t, SetLevel);
        VH_OP(t, SetSpeed);
        VH_OP(t, SetName);
    }

protected:
    // Runs while the component is being added to an active object, so the instance is set by the
    // time probe() returns.
    void onCreate() override { instance = this; }

private:
    void note(const std::string& what) {
        // The journal is attached only after the component exists, so until then a note is
        // dropped.
        if (journal) journal->push_back(what);
    }
};

// Adds the registered type and lookup helpers to the engine fixture, and puts the statics back
// after each test so that the order of tests does not matter.
class ReflectionTest : public EngineTest {
protected:
    void TearDown() override { engine::Registry::global().resetStatics(); }

    // Registers the class before any test touches a static, so the values captured are
    // the ones it starts with.
    const engine::TypeInfo& type = engine::typeOf<ReflectProbe>();

    ReflectProbe& probe() {
        auto& p = engine.createObject("Probe").addComponent<ReflectProbe>();
        p.journal = &journal;
        return p;
    }
    // Throws on an unknown name, so a misspelt field fails the test with a message instead of
    // dereferencing null.
    const engine::FieldInfo& field(std::string_view name) const {
        const engine::FieldInfo* f = type.findField(name);
        if (!f) throw std::runtime_error("no field " + std::string(name));
        return *f;
    }
};

TEST_F(ReflectionTest, TheTypeIsFoundByNameAndDescribesEachField) {
    EXPECT_EQ(engine::Registry::global().find("ReflectProbe"), &type);
    EXPECT_EQ(type.findField("nope"), nullptr);
    EXPECT_EQ(type.findOp("nope"), nullptr);
    struct Case {
        const char* name;
        engine::FieldKind kind;
        bool isArray, isStatic;
    };
    using K = engine::FieldKind;
    // An array reports the kind of its elements: spawnPoints is a Ref with isArray set, not a kind
    // of its own.
    const std::vector<Case> cases = {
        {"score", K::Int, false, false},   {"speed", K::Float, false, false},
        {"music", K::Bool, false, false},  {"playerName", K::String, false, false},
        {"target", K::Ref, false, false},  {"spawnPoints", K::Ref, true, false},
        {"levelNum", K::Int, false, true}, {"instance", K::Ref, false, true},
    };
    for (const Case& c : cases) {
        const engine::FieldInfo& f = field(c.name);
        EXPECT_EQ(f.kind, c.kind) << c.name;
        EXPECT_EQ(f.isArray, c.isArray) << c.name;
        EXPECT_EQ(f.isStatic, c.isStatic) << c.name;
    }
}

TEST_F(ReflectionTest, PlainFieldsAreReadAndWrittenByName) {
    ReflectProbe& p = probe();
    // Fields that are not arrays are read at index 0.
    EXPECT_EQ(field("score").get(&p, 0), engine::Value(0));
    EXPECT_EQ(field("speed").get(&p, 0), engine::Value(1.5f));
    EXPECT_EQ(field("music").get(&p, 0), engine::Value(true));
    EXPECT_EQ(field("playerName").get(&p, 0), engine::Value(std::string("Kai")));

    struct Case {
        const char* name;
        engine::Value written, readBack;
    };
    const std::vector<Case> cases = {
        {"score", 42, 42},       {"speed", 0.25f, 0.25f},
        {"speed", 3, 3.0f},  // an integer passes for a float
        {"music", false, false}, {"playerName", std::string("Bo"), std::string("Bo")},
    };
    for (const Case& c : cases) {
        field(c.name).set(&p, 0, c.written);
        EXPECT_EQ(field(c.name).get(&p, 0), c.readBack) << c.name << " = " << engine::toString(c.written);
    }
    // The writes reached the object itself.
    EXPECT_EQ(p.score, 42);
    // The table writes speed twice, 0.25 and then 3, so the later value remains.
    EXPECT_EQ(p.speed, 3.0f);
    EXPECT_FALSE(p.music);
    EXPECT_EQ(p.playerName, "Bo");
}

TEST_F(ReflectionTest, AWriteOfTheWrongKindThrowsAndChangesNothing) {
    ReflectProbe& p = probe();
    struct Case {
        const char* name;
        engine::Value written;
    };
    // Only an integer given to a float field is converted. A float for an int, an integer for a
    // bool and a bool for a float are all refused, even where C++ itself would convert them.
    const std::vector<Case> cases = {
        {"score", std::string("12")}, {"score", 2.5f}, {"music", 1}, {"speed", true}, {"playerName", 5},
    };
    for (const Case& c : cases) {
        const engine::Value before = field(c.name).get(&p, 0);
        try {
            field(c.name).set(&p, 0, c.written);
            // Reached only if the write returned normally; the error it should raise names the
            // class and the field.
            ADD_FAILURE() << c.name << " took " << engine::toString(c.written);
        } catch (const engine::EngineError& e) {
            EXPECT_THAT(e.what(), StartsWith(std::string("ReflectProbe.") + c.name)) << c.name;
        }
        EXPECT_EQ(field(c.name).get(&p, 0), before) << c.name;
    }
}

TEST_F(ReflectionTest, ReferenceFieldsGiveTheirTargetAndReadEmptyOnceItIsDestroyed) {
    ReflectProbe& p = probe();
    auto& enemy = engine.createObject("Enemy");
    // Kept as plain addresses to compare with what the fields return. They stay usable for that as
    // long as a destroyed one is not dereferenced.
    std::vector<engine::Object*> points;
    for (const char* name : {"Spawn0", "Spawn1", "Spawn2"}) {
        points.push_back(&engine.createObject(name));
        p.spawnPoints.push_back(*points.back());
    }
    p.target = enemy;
    const engine::FieldInfo& target = field("target");
    const engine::FieldInfo& spawns = field("spawnPoints");

    EXPECT_EQ(target.entity(&p, 0), &enemy);
    ASSERT_EQ(spawns.size(&p), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(spawns.entity(&p, i), points[static_cast<std::size_t>(i)]) << i;

    engine.destroy(enemy);
    engine.destroy(*points[1]);
    frame();
    // The frame has carried out the deferred destruction, so the reference now reads as empty
    // although nobody assigned to it.
    EXPECT_EQ(target.entity(&p, 0), nullptr);
    // The slot stays; only its target is gone.
    EXPECT_EQ(spawns.size(&p), 3);
    EXPECT_EQ(spawns.entity(&p, 1), nullptr);
    // Removing the middle target must not move the later ones down: Spawn2 is still found at index
    // 2.
    EXPECT_EQ(spawns.entity(&p, 2), points[2]);
}

TEST_F(ReflectionTest, AnIndexOutsideAnArrayRaisesIndexError) {
    ReflectProbe& p = probe();
    const engine::FieldInfo& spawns = field("spawnPoints");
    EXPECT_EQ(spawns.size(&p), 0);
    // In an empty array even index 0 is outside. This differs from a slot whose target is gone,
    // which reads as null without an error.
    EXPECT_THROW((void)spawns.entity(&p, 0), engine::IndexError);
    p.spawnPoints.push_back(engine.createObject("Spawn0"));
    p.spawnPoints.push_back(engine.createObject("Spawn1"));
    // With two elements the valid indexes are 0 and 1, so 2 is the first one past the end. Both
    // ways of reading must check it.
    for (int i : {-1, 2, 100}) {
        EXPECT_THROW((void)spawns.entity(&p, i), engine::IndexError) << i;
        EXPECT_THROW((void)spawns.get(&p, i), engine::IndexError) << i;
    }
    EXPECT_NO_THROW((void)spawns.entity(&p, 1));
}

TEST_F(ReflectionTest, ResetStaticsPutsStaticsBackToTheirRegisteredValues) {
    const engine::FieldInfo& level = field("levelNum");
    // A static belongs to no object, so null is passed in place of one.
    EXPECT_EQ(level.get(nullptr, 0), engine::Value(3));
    level.set(nullptr, 0, 8);
    EXPECT_EQ(ReflectProbe::levelNum, 8);
    // Writing directly after the write by name shows that both reach the same storage: the field
    // reads 9, not a copy left at 8.
    ReflectProbe::levelNum = 9;
    EXPECT_EQ(level.get(nullptr, 0), engine::Value(9));

    ReflectProbe& p = probe();
    ASSERT_EQ(ReflectProbe::instance.get(), &p);

    // The probe is still alive here, so the instance becomes null because of the reset and not
    // because its object went away.
    engine::Registry::global().resetStatics();
    EXPECT_EQ(ReflectProbe::levelNum, 3);
    EXPECT_EQ(ReflectProbe::instance.get(), nullptr);
}

TEST_F(ReflectionTest, ThePublishedInstanceReadsNullOnceItsObjectIsDestroyed) {
    ASSERT_TRUE(type.instance);
    ReflectProbe& p = probe();
    EXPECT_EQ(type.instance(), &p);
    // The instance can be reached by two routes, the type's accessor and the static field, and
    // both must follow the same reference.
    EXPECT_EQ(field("instance").entity(nullptr, 0), &p);

    engine.destroy(p.object());
    // Destruction waits for the end of the frame.
    EXPECT_EQ(type.instance(), &p);
    frame();
    EXPECT_EQ(type.instance(), nullptr);
    EXPECT_EQ(field("instance").entity(nullptr, 0), nullptr);
    // The accessor reports a missing instance as null, while dereferencing the reference itself
    // throws.
    EXPECT_THROW((void)*ReflectProbe::instance, engine::NullReferenceError);
}

TEST_F(ReflectionTest, OperationsAreCalledByNameWithEachArgumentKind) {
    ReflectProbe& p = probe();
    struct Case {
        const char* op;
        engine::Value argument;
        const char* ran;  // nullptr: refused, with one error line
    };
    // An empty argument suits Reset, which takes none, but is refused by SetLevel, which needs a
    // number. As with fields, the only conversion accepted is from integer to float.
    const std::vector<Case> cases = {
        {"Reset", {}, "Reset"},
        {"SetMusic", true, "SetMusic true"},
        {"SetLevel", 4, "SetLevel 4"},
        {"SetSpeed", 2.5f, "SetSpeed 2.5"},
        {"SetSpeed", 3, "SetSpeed 3"},  // an integer passes for a float
        {"SetName", std::string("Bo"), "SetName Bo"},
        {"SetLevel", std::string("4"), nullptr},
        {"SetLevel", 2.5f, nullptr},  // no silent truncation
        {"SetLevel", {}, nullptr},
        {"SetMusic", 1, nullptr},
        {"SetName", 7, nullptr},
    };
    for (const Case& c : cases) {
        const engine::OpInfo* op = type.findOp(c.op);
        ASSERT_NE(op, nullptr) << c.op;
        // The log keeps growing over the whole table, so each case compares against the counts
        // from just before its call.
        const auto linesBefore = engine.log().lines().size();
        const int errorsBefore = engine.log().errorCount();
        // A refused argument does not throw out of this call: it leaves an error line and the
        // operation's body does not run.
        engine.callOperation(p, *op, c.argument);

        const std::string what = std::string(c.op) + "(" + engine::toString(c.argument) + ")";
        if (c.ran) {
            EXPECT_THAT(take(), ElementsAre(c.ran)) << what;
            EXPECT_EQ(engine.log().lines().size(), linesBefore) << what;
        } else {
            EXPECT_THAT(take(), IsEmpty()) << what;
            ASSERT_EQ(engine.log().lines().size(), linesBefore + 1) << what;
            EXPECT_EQ(engine.log().errorCount(), errorsBefore + 1) << what;
            const std::string& line = engine.log().lines().back();
            EXPECT_THAT(line, StartsWith("ERROR: ReflectProbe." + std::string(c.op) + ": ")) << what;
            // The line must also name the kind that was passed, so that whoever wrote the binding
            // can see what was wrong with it.
            EXPECT_THAT(line, HasSubstr(engine::kindName(engine::kindOf(c.argument)))) << what;
        }
    }
}

// A class that shares its fields and operations through a templated base, as the
// wardrobe changers do: the registration names what the base declares, and reads and
// writes reach the base's members of the derived object.
template <class Derived>
class SharedCounter : public engine::Behaviour {
public:
    int count = 0;
    void Bump() { ++count; }

protected:
    // Takes the builder of the derived class, so the shared members are registered on that class
    // and not on a type of their own. The derived reflect has to call it, or count and Bump would
    // not be found.
    static void reflectShared(engine::TypeBuilder<Derived>& t) {
        VH_FIELD(t, count);
        VH_OP(t, Bump);
    }
};

class TallyProbe : public SharedCounter<TallyProbe> {
public:
    float rate = 0;

    static void reflect(engine::TypeBuilder<TallyProbe>& t) {
        VH_FIELD(t, rate);
        // Fields are listed in the order they are registered, and the test below expects rate
        // before count.
        reflectShared(t);
    }
};

TEST_F(ReflectionTest, InheritedMembersAreRegisteredUnderTheirOwnNames) {
    const engine::TypeInfo& tally = engine::typeOf<TallyProbe>();
    ASSERT_EQ(tally.fields.size(), 2U);
    EXPECT_EQ(tally.fields[0].name, "rate");
    EXPECT_EQ(tally.fields[1].name, "count");
    ASSERT_NE(tally.findOp("Bump"), nullptr);

    auto& p = engine.createObject("Tally").addComponent<TallyProbe>();
    tally.findField("count")->set(&p, 0, engine::Value(4));
    // Calls the operation directly, without the engine's logging wrapper. The count was set to 4
    // by name, so one Bump makes it 5, which shows that the field and the operation work on the
    // same member.
    tally.findOp("Bump")->call(p, engine::Value{});
    EXPECT_EQ(p.count, 5);
    EXPECT_EQ(tally.findField("count")->get(&p, 0), engine::Value(5));
}

}  // namespace
}  // namespace enginetest
