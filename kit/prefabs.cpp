/*
 * Assembles the kit's standard objects: each builder adds components and children to a root, wires
 * the references between them and returns the main component or, for the HUD, a set of references.
 * The builders that receive a root or canvas keep it inactive through a scope guard, so its
 * callbacks run after the last reference is set. Walls are created from scratch without the guard
 * and depend on the order in which their components are added. The player's guns and the chooser's
 * buttons are both generated from the gun table, which keeps their order the same.
 */
#include "kit/prefabs.hpp"

#include <string>

#include "engine/colliders.hpp"
#include "engine/widgets.hpp"
#include "kit/gun_table.hpp"

namespace kit {

namespace {

constexpr float kSoldierHp = 150.0f;
constexpr float kZombieHp = 120.0f;

engine::Object& child(engine::Object& parent, const std::string& name) {
    return parent.engine().createObject(name, &parent);
}

// Reads its measurements from the combatant, so that component must exist, with its final sizes,
// before this runs. Positions are local and the body box is centred at half its height: a
// bodyHeight of 1.4 puts the centre at 0.7, and the box spans 0 to 1.4 above the root.
void bodyParts(engine::Object& root, const Combatant& c) {
    auto& head = child(root, "Head");
    head.transform().setLocalPosition({0, c.headHeight, 0});
    head.addComponent<engine::SphereCollider>().shape.radius = c.headRadius;
    auto& body = child(root, "Body");
    body.transform().setLocalPosition({0, c.bodyHeight * 0.5f, 0});
    body.addComponent<engine::BoxCollider>().shape.size = {c.bodyRadius * 2, c.bodyHeight, c.bodyRadius * 2};
}

engine::Layout& layout(engine::Object& o, float x, float y, float w, float h, std::string label = {}) {
    auto& l = o.addComponent<engine::Layout>();
    l.x = x;
    l.y = y;
    l.width = w;
    l.height = h;
    l.label = std::move(label);
    return l;
}

// Gives the picture an object of its own, so a builder can hide it without hiding its siblings, as
// the crosshair and the buttons below do.
engine::Image& image(engine::Object& parent, const std::string& name, const std::string& sprite) {
    auto& o = child(parent, name);
    auto& i = o.addComponent<engine::Image>();
    i.sprite = sprite;
    return i;
}

// Holds the object inactive while a builder fills it, so that on a live object too the
// behaviours' creation callbacks run only once all of it exists (the player's weapon
// start-up needs its weapons).
class Assembling {
public:
    // The earlier state is read in the initializer list, before the body switches the object off;
    // read afterwards, it would be false each time and the object would stay inactive.
    explicit Assembling(engine::Object& o) : object_(o), wasActive_(o.activeSelf()) { o.setActive(false); }
    // Restores the earlier state instead of switching on, so an object handed over inactive is
    // still inactive when the builder returns. This runs on an early exit by exception too.
    ~Assembling() { object_.setActive(wasActive_); }
    Assembling(const Assembling&) = delete;
    Assembling& operator=(const Assembling&) = delete;

private:
    engine::Object& object_;
    bool wasActive_;
};

}  // namespace

PlayerCharacter& buildPlayer(engine::Object& root) {
    const Assembling assembling(root);
    root.name = "Player";
    root.tag = "Player";
    auto& player = root.addComponent<PlayerCharacter>();
    root.addComponent<engine::Animator>().play("Idle");
    root.addComponent<AutoFire>();
    bodyParts(root, player);
    auto& holder = child(root, "Weapons");
    // A gun's place in kGuns becomes its index in player.weapons, which is what swapWeapon() and
    // setCurrentWeapon() take, so reordering the table changes what each index means.
    for (const GunSpec& gun : kGuns) {
        auto& w = child(holder, std::string(gun.name)).addComponent<Weapon>();
        w.configure(gun);
        player.weapons.push_back(engine::Ref<Weapon>(w));
    }
    // Needs at least one entry in kGuns, since the index is not checked.
    player.startingWeapon = player.weapons[0];
    return player;
}

EnemySoldier& buildSoldier(engine::Object& root) {
    const Assembling assembling(root);
    root.name = "Soldier";
    auto& soldier = root.addComponent<EnemySoldier>();
    soldier.hp = soldier.maxHp = kSoldierHp;
    // Callers fill the two slots by index, as the training ground does, so they have to exist when
    // the builder returns.
    soldier.patrol.waypoints.resize(2);
    root.addComponent<engine::Animator>().play("Idle");
    bodyParts(root, soldier);
    auto& arm = child(root, "Arm");
    // Places the arm at the side edge of the body box, 70 percent of the way up.
    arm.transform().setLocalPosition({soldier.bodyRadius, soldier.bodyHeight * 0.7f, 0});
    child(arm, "Rifle");
    return soldier;
}

Zombie& buildZombie(engine::Object& root) {
    const Assembling assembling(root);
    root.name = "Zombie";
    auto& zombie = root.addComponent<Zombie>();
    zombie.hp = zombie.maxHp = kZombieHp;
    zombie.patrol.waypoints.resize(2);
    root.addComponent<engine::Animator>().play("Idle");
    bodyParts(root, zombie);
    return zombie;
}

// The collider goes on before the Wall component because Wall::onEnable throws when it finds no
// box. The transform is set first as well, so the wall is already in place when it joins the
// arena.
Wall& buildWall(engine::Engine& engine, engine::Object* parent, engine::Vector3 center, engine::Vector3 size,
                engine::Vector3 facing) {
    auto& o = engine.createObject("Wall", parent);
    o.transform().setPosition(center);
    o.transform().setRotation(yawRotation(facing));
    o.addComponent<engine::BoxCollider>().shape.size = size;
    return o.addComponent<Wall>();
}

DrivableVehicle& buildVehicle(engine::Object& root) {
    const Assembling assembling(root);
    root.name = "Vehicle";
    auto& vehicle = root.addComponent<DrivableVehicle>();
    // drive() slides along walls and finds victims with the vehicle's radius, not with this box,
    // so resizing one leaves the other as it was.
    root.addComponent<engine::BoxCollider>().shape.size = {2.0f, 1.6f, 4.0f};
    return vehicle;
}

Hud buildHud(engine::Engine& engine, engine::Object& canvas) {
    const Assembling assembling(canvas);
    Hud hud;

    auto& crossObject = engine.createObject("Crosshair", &canvas);
    layout(crossObject, 76, 41, 8, 8);
    auto& crosshair = crossObject.addComponent<CrosshairWidget>();
    auto& crossContent = child(crossObject, "Content");
    crosshair.content = crossContent;
    crosshair.peaceful = image(crossContent, "Peaceful", "crosshair_peaceful");
    crosshair.enemy = image(crossContent, "Enemy", "crosshair_enemy");
    crosshair.enemy->object().setActive(false);
    hud.crosshair = crosshair;

    auto& healthObject = engine.createObject("HealthWidget", &canvas);
    layout(healthObject, 2, 2, 40, 3);
    auto& health = healthObject.addComponent<HealthWidget>();
    auto& healthContent = child(healthObject, "Content");
    health.content = healthContent;
    health.bar = image(healthContent, "Bar", "health_bar");
    hud.health = health;

    auto& headshotObject = engine.createObject("HeadshotIndicator", &canvas);
    layout(headshotObject, 68, 20, 24, 6, "HEADSHOT");
    auto& headshot = headshotObject.addComponent<HeadshotIndicator>();
    auto& headshotContent = child(headshotObject, "Content");
    headshot.content = headshotContent;
    headshot.image = image(headshotContent, "Image", "headshot");
    hud.headshot = headshot;

    auto& chooserObject = engine.createObject("WeaponChooser", &canvas);
    layout(chooserObject, 30, 25, 100, 40);
    auto& chooser = chooserObject.addComponent<WeaponChooser>();
    // Button i sits in column i % 4 and row i / 4: button 5 lands at x = 2 + 24 = 26, y = 2 + 19 =
    // 21. Eight buttons end at 96 by 38, inside the chooser's 100 by 40; a ninth would start at y
    // = 40, below it.
    for (int i = 0; i < static_cast<int>(kGuns.size()); ++i) {
        auto& b = child(chooserObject, "Button" + std::to_string(i));
        // NOLINTNEXTLINE(bugprone-integer-division): rows of four
        layout(b, static_cast<float>(2 + (i % 4) * 24), static_cast<float>(2 + (i / 4) * 19), 22, 17);
        auto& button = b.addComponent<WeaponButton>();
        button.chooser = chooser;
        button.weaponImage = image(b, "Weapon", "");
        button.disabledWeaponImage = image(b, "Disabled", "");
        button.disabledWeaponImage->object().setActive(false);
        auto& info = child(b, "Info").addComponent<engine::Text>();
        button.infoText = info;
        // The handler is bound by its name as a string, so renaming the method means changing this
        // line too.
        b.addComponent<engine::Button>().onClick.bind(button, "onClick");
        chooser.buttons.push_back(engine::Ref<WeaponButton>(button));
    }
    // The guard on the canvas restores only the canvas's own state, so the chooser remains closed
    // once the HUD goes live.
    chooserObject.setActive(false);
    hud.chooser = chooser;
    return hud;
}

}  // namespace kit
