/*
 * Builds the object trees of the gun store, the vehicle store and the shop and wires them up: a
 * behaviour goes on the panel object, the pieces built after it are stored in its reference
 * fields, and presses are bound by operation name to that behaviour or to the menu. What costs
 * gems is also registered, with its price, in the price marks of its panel or tab. The counters
 * append their texts to lists in the menu, so one balance can show on several screens. Order
 * matters where a later step reads an earlier one: gun models before the Buy button's marks, tab
 * panels before their offers.
 */
#include "scenes/store_panels.hpp"

#include <array>
#include <string>

#include "engine/widgets.hpp"
#include "game/menu/main_menu.hpp"
#include "game/progress/keys.hpp"
#include "game/stores/price_marks.hpp"
#include "game/stores/shop_manager.hpp"
#include "game/stores/shop_offers.hpp"
#include "game/stores/store_script.hpp"
#include "game/stores/vehicle_store.hpp"
#include "scenes/ui_builder.hpp"

namespace scenes {

namespace {

using engine::Role;

// At 18 wide with a gap of 1, button i starts at 19 * i, so the 152-wide row has room for eight:
// the last would run from 133 to 151.
constexpr float kGunButtonWidth = 18;
constexpr float kGunButtonGap = 1;

// A model on a display stand: a picture that stays off until its store shows it; `role`
// and `item` say which gun or vehicle it is.
engine::Object& standModel(engine::Engine& e, engine::Object& stand, const std::string& name, Rect rect,
                           const std::string& label, const std::string& sprite, Role role, int item) {
    // The picture goes on the placed object itself, not on a child, so switching the model on or
    // off takes its picture, role and item number along.
    engine::Object& model = withRoles(placed(e, &stand, name, rect, label, false), role, item);
    model.addComponent<engine::Image>().sprite = sprite;
    return model;
}

// The menu reaches the text through the reference appended to `cashTxt`; "0" is just what it holds
// at first. Every call appends another entry.
void cashCounter(engine::Engine& e, engine::Object& parent, MainMenu& menu) {
    engine::Object& cash = placed(e, &parent, "CashCounter", {88, 2, 34, 8}, "Cash");
    icon(e, cash, "Icon", {0, 0, 8, 8}, "cash_icon", "cash");
    menu.cashTxt.push_back(withRoles(text(e, cash, "CashText", {9, 0, 25, 8}, "0"), Role::Counter));
}

// An offer of the shop: what it gives and what it costs (`gems`, none for a video), above
// its button.
engine::Object& offerCard(engine::Engine& e, engine::Object& tab, const std::string& name, Rect rect,
                          const std::string& gives, int gems) {
    // The texts keep a margin of 2 on either side of the card: a 46-wide card gets 42-wide texts.
    engine::Object& card = panel(e, &tab, name, rect, gives);
    text(e, card, "Gives", {2, 2, rect.width - 4, 8}, gives);
    engine::Text& costs = withRoles(text(e, card, "Costs", {2, 12, rect.width - 4, 6},
                                         gems > 0 ? std::to_string(gems) + " gems" : "Free"),
                                    Role::Price);
    // Only a priced offer is registered. The marks belong to the tab rather than the card, the
    // same object that offerButton uses, so a cost and its button go by the same balance.
    if (gems > 0) stores::priceMarks(tab, progress::kGems).add(costs.object(), gems);
    return card;
}

// The Buy button of a shop offer on `tab`, marked while the gems fall short of it.
engine::Button& offerButton(engine::Engine& e, engine::Object& tab, engine::Object& card, Rect rect,
                            int gems) {
    // The button comes back without a handler; the caller has to bind one.
    engine::Button& buy = button(e, card, "BuyButton", rect, "Buy");
    stores::priceMarks(tab, progress::kGems).add(buy.object(), gems);
    return buy;
}

}  // namespace

// Fits beside the cash counter: cash takes 88 to 122 and gems 124 to 156 of the 160-wide grid, so
// a panel can carry both.
void gemCounter(engine::Engine& e, engine::Object& parent, MainMenu& menu) {
    engine::Object& gems = placed(e, &parent, "GemCounter", {124, 2, 32, 8}, "Gems");
    icon(e, gems, "Icon", {0, 0, 8, 8}, "gem_icon", "gems");
    menu.GemTxt.push_back(withRoles(text(e, gems, "GemText", {9, 0, 23, 8}, "0"), Role::Counter));
}

// [SECTION] The gun store

void buildGunStore(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    // `Guns` and `ButtonImgs` are both filled in the order of stores::kGuns, so index i means the
    // same gun among the models, the buttons, the Select_Gun argument and the prices. Adding a gun
    // to one list alone would shift that list against the others.
    engine::Object& store = panel(e, &canvas, "GunStorePanel", kFullScreen, "Gun store", false);
    menu.storePanel = store;
    auto& script = store.addComponent<Store_Script>();
    // Looked up once, here, so the canvas object must already carry its Canvas component.
    script.MainCanvas = canvas.getComponent<engine::Canvas>();
    script.SelectedImg = "gun_button_selected";
    script.DisableImg = "gun_button";
    text(e, store, "Title", {5, 2, 100, 8}, "Gun store");
    gemCounter(e, store, menu);

    engine::Object& stand = placed(e, &store, "GunStand", {30, 11, 100, 27}, "Display stand");
    for (int i = 0; i < static_cast<int>(stores::kGuns.size()); ++i) {
        const std::string name = stores::kGuns[static_cast<std::size_t>(i)].name;
        // All models get the same rectangle and start inactive; the stand has room for one at a
        // time.
        script.Guns.push_back(standModel(e, stand, "Gun" + std::to_string(i), {10, 2, 80, 23}, name,
                                         "gun_" + std::to_string(i), Role::GunModel, i));
    }
    button(e, store, "PrevButton", {18, 19, 10, 10}, "Previous gun").onClick.bind(script, "onPrev");
    button(e, store, "NextButton", {132, 19, 10, 10}, "Next gun").onClick.bind(script, "onNext");
    script.GunName = text(e, store, "GunName", {40, 39, 80, 6}, "");

    // One stat row: the prefix of its object names, its visible label, and the Store_Script member
    // that receives the bar. The member pointer lets a single loop build and assign all three.
    struct Bar {
        const char* name;
        const char* label;
        engine::Ref<engine::Image> Store_Script::*field;
    };
    const std::array<Bar, 3> bars{{
        {"Power", "Power", &Store_Script::powerImg},
        {"Capacity", "Capacity", &Store_Script::capacityImg},
        {"Damage", "Damage", &Store_Script::damageImg},
    }};
    for (int i = 0; i < 3; ++i) {
        // The rows start at 46, 52 and 58; the last label ends at 63, just above the gun buttons
        // at 65.
        const float y = 46 + 6.0f * static_cast<float>(i);
        const Bar& bar = bars[static_cast<std::size_t>(i)];
        text(e, store, std::string(bar.name) + "Label", {30, y, 24, 5}, bar.label);
        engine::Image& fill =
            withRoles(image(e, store, std::string(bar.name) + "Bar", {56, y, 74, 4}, "stat_bar"), Role::Bar);
        fill.setFillAmount(0);
        // `script` gives the object and `bar.field` the member, so the passes write powerImg,
        // capacityImg and damageImg in turn.
        script.*bar.field = fill;
    }

    // A gun button's children: 0 its picture, 1 its name, 2 the locked label, 3 the lock.
    engine::Object& row = placed(e, &store, "GunButtons", {4, 65, 152, 11}, "Guns");
    for (int i = 0; i < static_cast<int>(stores::kGuns.size()); ++i) {
        const std::string name = stores::kGuns[static_cast<std::size_t>(i)].name;
        // Button 3, for example, starts at 19 * 3 = 57 within the row, which is 61 on the panel.
        const Rect rect{(kGunButtonWidth + kGunButtonGap) * static_cast<float>(i), 0, kGunButtonWidth, 11};
        engine::Button& gun = button(e, row, "GunButton" + std::to_string(i), rect, name);
        // Each button starts with the unselected sprite, the same one the script was given above.
        gun.object().getComponent<engine::Image>()->sprite = script.DisableImg;
        gun.onClick.bind(script, "Select_Gun", i);
        // Keep the order of the next four children, since their indexes follow from it; a new
        // child belongs after the lock.
        withRoles(image(e, gun.object(), "Picture", {1, 1, 16, 4}, "gun_icon_" + std::to_string(i)),
                  Role::GunModel, i);
        text(e, gun.object(), "Name", {1, 5, 16, 3}, name);
        engine::Text& label = withRoles(text(e, gun.object(), "LockedLabel", {1, 8, 12, 3}, ""), Role::Price);
        // Registered without a model as third argument, unlike the Buy button below: each label
        // stands for its own gun, whichever gun is on show.
        stores::priceMarks(store, progress::kGems)
            .add(label.object(), stores::kGuns[static_cast<std::size_t>(i)].price);
        icon(e, gun.object(), "Lock", {13, 8, 4, 3}, "lock", "locked");
        script.ButtonImgs.push_back(gun.object().getComponent<engine::Image>());
    }

    withRoles(button(e, store, "BackButton", kBackButtonRect, "Back"), Role::Back)
        .onClick.bind(menu, "BackFromStore");
    engine::Button& start =
        withRoles(button(e, store, "StartButton", {125, 77, 30, 10}, "Start"), Role::MainAction);
    start.onClick.bind(menu, "OnStorePlayBtnClick");
    // The press goes to the menu, but the script holds the object as well, because the start
    // button and the offer take turns.
    script.startBtn = start.object();
    // A locked gun offers both ways to unlock it; Buy takes the start button's place.
    engine::Object& offer = placed(e, &store, "BuyOffer", {88, 77, 67, 10}, "Unlock this gun", false);
    button(e, offer, "WatchVideoButton", {0, 0, 35, 10}, "Watch a video")
        .onClick.bind(script, "OnVideoBtnClick");
    // At 37 within an offer that begins at 88, Buy covers 125 to 155, exactly the start button's
    // place.
    engine::Button& buy =
        withRoles(button(e, offer, "BuyButton", {37, 0, 30, 10}, "Buy"), Role::MainAction | Role::Price);
    buy.onClick.bind(script, "onPurchase");
    // Buy pays for the gun on show.
    for (int i = 0; i < static_cast<int>(stores::kGuns.size()); ++i) {
        // One button gets an entry per gun, each tied to that gun's model on the stand, so
        // `script.Guns` must be filled before this loop runs.
        stores::priceMarks(store, progress::kGems)
            .add(buy.object(), stores::kGuns[static_cast<std::size_t>(i)].price, script.Guns[i].get());
    }
    // `buyBtn` is the whole offer, not the button in it: switching it takes the video button
    // along, and the button itself is its child BuyButton.
    script.buyBtn = offer;
}

// [SECTION] The vehicle store

void fillVehicleStore(engine::Engine& e, engine::Object& vehicles, MainMenu& menu) {
    // Call this once per panel: a second call would add another behaviour and another set of
    // controls.
    auto& store = vehicles.addComponent<Vehicle_Store>();
    gemCounter(e, vehicles, menu);

    engine::Object& stand = placed(e, &vehicles, "VehicleStand", {30, 12, 100, 44}, "Display stand");
    for (int i = 0; i < 2; ++i) {
        // Object and sprite numbers count from 0 and labels from 1: i = 0 gives Vehicle0 with the
        // sprite vehicle_0 and the label "Vehicle 1".
        const std::string number = std::to_string(i);
        store.vehicles.push_back(standModel(e, stand, "Vehicle" + number, {10, 2, 80, 40},
                                            "Vehicle " + std::to_string(i + 1), "vehicle_" + number,
                                            Role::VehicleModel, i));
    }
    button(e, vehicles, "PrevButton", {18, 29, 10, 10}, "Previous vehicle").onClick.bind(store, "onPrev");
    button(e, vehicles, "NextButton", {132, 29, 10, 10}, "Next vehicle").onClick.bind(store, "onNext");

    // The price shows only with the buy button; the class writes its text.
    engine::Object& priceTag =
        withRoles(placed(e, &vehicles, "PriceImg", {65, 60, 30, 8}, "", false), Role::Price);
    store.priceImg = priceTag;
    icon(e, priceTag, "GemIcon", {0, 0, 8, 8}, "gem_icon", "gems");
    store.price = withRoles(text(e, priceTag, "Price", {9, 0, 21, 8}, ""), Role::Price);
    // Both vehicles cost the same, so one entry is enough here and in the Buy button's marks; the
    // gun store needs one per model.
    stores::priceMarks(vehicles, progress::kGems).add(store.price->object(), stores::kVehiclePrice);

    engine::Button& buy =
        withRoles(button(e, vehicles, "BuyButton", {125, 77, 30, 10}, "Buy"), Role::MainAction | Role::Price);
    buy.onClick.bind(store, "onPurchase");
    stores::priceMarks(vehicles, progress::kGems).add(buy.object(), stores::kVehiclePrice);
    // Buy and Choose share one rectangle, so just one of them may be active. Buy starts off, and
    // the store holds both objects to swap them.
    buy.object().setActive(false);
    store.buyBtn = buy.object();
    // Choosing an available vehicle is leaving with it on show.
    engine::Button& start =
        withRoles(button(e, vehicles, "StartButton", {125, 77, 30, 10}, "Choose"), Role::MainAction);
    start.onClick.bind(menu, "BackFromVehicleStore");
    store.startBtn = start.object();
}

// [SECTION] The shop

void fillShop(engine::Engine& e, engine::Object& shop, MainMenu& menu) {
    // Choosing a tab goes to Shop_Manager, while purchases, videos and leaving the shop go to the
    // menu.
    auto& manager = shop.addComponent<Shop_Manager>();
    cashCounter(e, shop, menu);
    gemCounter(e, shop, menu);

    // The tab buttons, by tab number; child 0 of each is its selection mark.
    struct Tab {
        // `button` and `content` are object names and `label` is the visible word; the two member
        // pointers say where in Shop_Manager the tab's button and its panel are stored.
        const char* button;
        const char* label;
        const char* content;
        engine::Ref<engine::Object> Shop_Manager::*buttonField;
        engine::Ref<engine::Object> Shop_Manager::*contentField;
    };
    // A row's position is the number passed to ShowPanel: 0 items, 1 cash, 2 gems.
    // stores::kItemTab, with which the main screen opens the shop, has to match the items' row.
    const std::array<Tab, 3> tabs{{
        {"ItemTabButton", "Items", "ItemShop", &Shop_Manager::ItemBtn, &Shop_Manager::ItemShopPanel},
        {"CashTabButton", "Cash", "CashShop", &Shop_Manager::CashBtn, &Shop_Manager::CashShopPanel},
        {"GemTabButton", "Gems", "GemShop", &Shop_Manager::GenBtn, &Shop_Manager::GemShopPanel},
    }};
    for (int i = 0; i < 3; ++i) {
        const Tab& tab = tabs[static_cast<std::size_t>(i)];
        // The tabs start at 10, 60 and 110 and are 40 wide, which leaves 10 free at both ends of
        // the screen.
        engine::Button& tabButton =
            button(e, shop, tab.button, {10 + 50.0f * static_cast<float>(i), 12, 40, 9}, tab.label);
        icon(e, tabButton.object(), "Selected", {0, 0, 40, 9}, "tab_selected", "shown", false);
        tabButton.onClick.bind(manager, "ShowPanel", i);
        manager.*tab.buttonField = tabButton.object();
        manager.*tab.contentField = panel(e, &shop, tab.content, {5, 23, 150, 52}, tab.label, false);
    }

    // The item tab: video option 0 is grenades, 1 a health kit.
    engine::Object& items = *manager.ItemShopPanel;
    // Cards are placed relative to the 150-wide tab panel: two of 70 take 3 to 73 and 77 to 147.
    engine::Object& grenades =
        offerCard(e, items, "GrenadeOffer", {3, 3, 70, 46},
                  std::to_string(stores::kGrenadeOffer.grant) + " Grenades", stores::kGrenadeOffer.gems);
    offerButton(e, items, grenades, {2, 22, 66, 10}, stores::kGrenadeOffer.gems)
        .onClick.bind(menu, "OnGrenadePurchase");
    // A video brings its own amount, separate from what the gems buy, so the button names it
    // rather than relying on the card's title.
    button(e, grenades, "WatchVideoButton", {2, 34, 66, 10},
           "Watch a video: " + std::to_string(stores::kGrenadeVideo.amount) + " Grenades")
        .onClick.bind(menu, "WatchVideoReward", stores::kGrenadeOption);
    engine::Object& health =
        offerCard(e, items, "HealthOffer", {77, 3, 70, 46},
                  std::to_string(stores::kHealthOffer.grant) + " Health Kits", stores::kHealthOffer.gems);
    offerButton(e, items, health, {2, 22, 66, 10}, stores::kHealthOffer.gems)
        .onClick.bind(menu, "OnHealthPurchase");
    button(e, health, "WatchVideoButton", {2, 34, 66, 10},
           "Watch a video: " + std::to_string(stores::kHealthVideo.amount) + " Health Kit")
        .onClick.bind(menu, "WatchVideoReward", 1);

    // The cash tab: option 0 is the small pack, 1 the large one.
    engine::Object& cash = *manager.CashShopPanel;
    // Three cards of 46 start at 3, 52 and 101, with gaps of 3, and end at 147.
    engine::Object& small =
        offerCard(e, cash, "SmallCashOffer", {3, 3, 46, 46},
                  std::to_string(stores::kSmallCashOffer.grant) + " Cash", stores::kSmallCashOffer.gems);
    offerButton(e, cash, small, {2, 34, 42, 10}, stores::kSmallCashOffer.gems)
        .onClick.bind(menu, "OnCashPurchase", 0);
    engine::Object& large =
        offerCard(e, cash, "LargeCashOffer", {52, 3, 46, 46},
                  std::to_string(stores::kLargeCashOffer.grant) + " Cash", stores::kLargeCashOffer.gems);
    offerButton(e, cash, large, {2, 34, 42, 10}, stores::kLargeCashOffer.gems)
        .onClick.bind(menu, "OnCashPurchase", 1);
    // Passing 0 gems makes the card read "Free" and keeps it out of the price marks. Its button is
    // a plain one for the same reason, as offerButton would register it.
    engine::Object& cashVideo = offerCard(e, cash, "VideoOffer", {101, 3, 46, 46},
                                          std::to_string(stores::kCashTabVideo.amount) + " Cash", 0);
    button(e, cashVideo, "WatchVideoButton", {2, 34, 42, 10}, "Watch a video")
        .onClick.bind(menu, "WatchVideoReward", 0);

    // The gem tab offers only a video.
    engine::Object& gemVideo = offerCard(e, *manager.GemShopPanel, "VideoOffer", {52, 3, 46, 46},
                                         std::to_string(stores::kGemTabVideo.amount) + " Gems", 0);
    // Option 0 is also bound on the cash tab and the main screen, so the number alone does not
    // tell which reward is meant.
    button(e, gemVideo, "WatchVideoButton", {2, 34, 42, 10}, "Watch a video")
        .onClick.bind(menu, "WatchVideoReward", 0);

    withRoles(button(e, shop, "BackButton", kBackButtonRect, "Back"), Role::Back)
        .onClick.bind(menu, "BackFromShop");
}

// The shop button passes the tab to open as its argument. The video button takes its amount from
// the reward table, so the caption follows when the table changes.
void addShopButtons(engine::Engine& e, engine::Object& mainScreen, MainMenu& menu) {
    button(e, mainScreen, "ShopButton", {30, 76, 28, 10}, "Shop")
        .onClick.bind(menu, "OnShopBtnClick", stores::kItemTab);
    button(e, mainScreen, "WatchVideoButton", {50, 3, 32, 9},
           "Free " + std::to_string(stores::kMainScreenVideo.amount) + " cash")
        .onClick.bind(menu, "WatchVideoReward", 0);
}

}  // namespace scenes
