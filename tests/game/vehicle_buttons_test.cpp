// The mission's phone controls for the vehicle show only while they work: Get in within
// reach of the level's free vehicle, on foot; Get out while driving; neither when dead.
#include "engine/widgets.hpp"
#include "kit/vehicle.hpp"

#include "tests/game/mission_fixture.hpp"

namespace missiontest {
namespace {

class VehicleButtonsTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        returningPlayer();
        store->setInt("vehicle1", 1);  // the vehicle owned: it stands in the level
        toMenu();
        toMission(0);
        skipCutScene();
        frames(1);
    }
    engine::Object& control(const char* name) {
        engine::Object* o = play().PermanentInput->find("VehicleControls")->find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    kit::DrivableVehicle& vehicle() {
        auto* v = play().Vehicle_1[0]->getComponent<kit::DrivableVehicle>();
        EXPECT_NE(v, nullptr);
        return *v;
    }
};

TEST_F(VehicleButtonsTest, GetInNearTheVehicleGetOutInItNeitherElsewhere) {
    engine::Object& in = control("GetInButton");
    engine::Object& out = control("GetOutButton");
    struct Case {
        const char* where;
        float metres;  // from the vehicle, on foot
        bool in;
    };
    const Case cases[] = {
        {"far away", 30.0f, false},
        {"just out of reach", 3.7f, false},
        {"within reach", 3.0f, true},
    };
    for (const Case& c : cases) {
        player().placeAt(vehicle().position() + engine::Vector3{c.metres, 0, 0});
        frames(1);
        EXPECT_EQ(in.activeSelf(), c.in) << c.where;
        EXPECT_FALSE(out.activeSelf()) << c.where;
    }

    in.getComponent<engine::Button>()->click();
    frames(1);
    ASSERT_TRUE(player().driving);
    EXPECT_FALSE(in.activeSelf()) << "in it already";
    EXPECT_TRUE(out.activeSelf());

    out.getComponent<engine::Button>()->click();
    frames(1);
    EXPECT_FALSE(player().driving);
    EXPECT_TRUE(in.activeSelf()) << "beside it again";
    EXPECT_FALSE(out.activeSelf());

    player().hp = 0;
    player().die();
    frames(1);
    EXPECT_FALSE(in.activeSelf()) << "nobody gets in dead";
    EXPECT_FALSE(out.activeSelf());
}

}  // namespace
}  // namespace missiontest
