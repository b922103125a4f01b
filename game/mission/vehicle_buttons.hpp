// The mission's Get in and Get out buttons show only while they can do something: Get in
// while the player, alive and on foot, stands within reach of a free vehicle (the rule of
// PlayerCharacter::enterVehicle), Get out while the player drives. A phone shows the one
// control that works, and a front end drawing the HUD shows no button that would do
// nothing. It follows the player every frame.
#pragma once

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "kit/geometry.hpp"
#include "kit/player_character.hpp"
#include "kit/vehicle.hpp"

namespace mission {

class VehicleButtons : public engine::Behaviour {
public:
    engine::Ref<kit::PlayerCharacter> player;
    engine::Ref<engine::Object> getIn, getOut;

    static void reflect(engine::TypeBuilder<VehicleButtons>& t) {
        VH_FIELD(t, player);
        VH_FIELD(t, getIn);
        VH_FIELD(t, getOut);
    }

protected:
    void onEnable() override { follow(); }
    void onUpdate() override { follow(); }

private:
    void follow() {
        kit::PlayerCharacter* p = player.get();
        const bool driving = p && p->driving;
        bool inReach = false;
        if (p && p->alive && !driving && !p->throwing && p->inArena()) {
            for (const kit::DrivableVehicle* v : p->arena().vehicles()) {
                if (!v->driver && kit::flatDistance(p->position(), v->position()) <= v->enterRadius)
                    inReach = true;
            }
        }
        if (engine::Object* in = getIn.get(); in && in->activeSelf() != inReach) in->setActive(inReach);
        if (engine::Object* out = getOut.get(); out && out->activeSelf() != driving) out->setActive(driving);
    }
};

}  // namespace mission
