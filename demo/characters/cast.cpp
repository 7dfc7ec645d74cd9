/*
 * Builds the demo's cast as a list of looks, each joined to a sprite file name and the keyword
 * lists for that file. Party and Others fill in a Look per character, mostly through Person, and
 * then override single fields; DemoCast joins the two lists, party first. Party members carry just
 * their sounds, while the others also carry statistics and, for the monsters, items. A colour of
 * {0, 0, 0} goes with a part the look does not have, such as the hat of a bareheaded figure or the
 * legs under a robe.
 */
#include "cast.h"

namespace {

// Sound numbers of demo/sound: blows, then hurt and death for people and for creatures.
constexpr int kSwing = 40, kThump = 41, kHurt = 42, kFall = 43, kSqueal = 44, kCroak = 45;

// "@sfx": the death sound, the hurt sound, then the two blow sounds.
ActionList Sounds(int death, int hurt, int blow1, int blow2) {
    // The position in the list gives each sound its role, so the parameters keep the order in
    // which they are stored.
    return {"@sfx", {death, hurt, blow1, blow2}};
}

// Filled by position in the calls below, so reordering these fields would silently give every
// creature other values.
struct Numbers {
    int hp, mp, power, speed, toHit, guard, eye, addExp;
    // The five last numbers of each initialiser, in this order. They may be negative, as the
    // skeleton's first one is.
    int resF, resI, resLi, resW, resLa;
};

// The statistics of a character that has no row in the party's table, as its sprite file holds them.
std::vector<ActionList> Statistics(const Numbers& n) {
    // Each number becomes a keyword of its own with a single value, and zeros are written too
    // rather than left out.
    return {{"@hp", {n.hp}},       {"@mp", {n.mp}},       {"@power", {n.power}},  {"@speed", {n.speed}},
            {"@tohit", {n.toHit}}, {"@guard", {n.guard}}, {"@eye", {n.eye}},      {"@addexp", {n.addExp}},
            {"@res-f", {n.resF}},  {"@res-i", {n.resI}},  {"@res-li", {n.resLi}}, {"@res-w", {n.resW}},
            {"@res-la", {n.resLa}}};
}

// Takes its list by value, so the statistics passed in are extended and returned without changing
// anything of the caller's. The additions follow the statistics in the order given.
std::vector<ActionList> With(std::vector<ActionList> keywords, std::initializer_list<ActionList> more) {
    keywords.insert(keywords.end(), more);
    return keywords;
}

// Sets the three things each humanoid needs. Height, bulk, hair, hat and the switches keep the
// defaults of Look until the caller overrides them.
Look Person(const char* name, Weapon weapon, LookColours colours) {
    Look look;
    look.name = name;
    look.weapon = weapon;
    look.colours = colours;
    return look;
}

// The ten playable characters, each drawn once for its first appearance stage.
std::vector<CastMember> Party() {
    std::vector<CastMember> party;
    // All ten share the people's death and hurt sounds, so a character names just its two blow
    // sounds. The look comes in as a copy and is moved into the list, and no statistics are added.
    auto add = [&party](Look look, const char* descriptor, int blow1, int blow2) {
        party.push_back({std::move(look), descriptor, {Sounds(kFall, kHurt, blow1, blow2)}});
    };

    // Designated initialisers have to follow the order in which LookColours declares its members;
    // a new colour must go in at its declared place.
    Look rick = Person("rick1", Weapon::Sword,
                       {.skin = {236, 188, 148},
                        .hair = {132, 78, 40},
                        .hat = {0, 0, 0},
                        .body = {52, 98, 200},
                        .legs = {86, 70, 56},
                        .boots = {92, 60, 38},
                        .arms = {74, 126, 214},
                        .cape = {0, 0, 0},
                        .metal = {196, 202, 216},
                        .wood = {120, 80, 44},
                        .accent = {228, 182, 60},
                        .glow = {255, 244, 190},
                        .eye = {28, 24, 40}});
    // No hat and no cape are set, which is why both colours above are left at zero.
    rick.hair = Hair::Spiky;
    rick.shield = true;
    // Both blows use the swing sound, as for the other light blades of the party.
    add(rick, "rick1b.act", kSwing, kSwing);

    Look armi = Person("armi1", Weapon::Staff,
                       {.skin = {240, 200, 164},
                        .hair = {236, 206, 112},
                        .hat = {110, 58, 178},
                        .body = {126, 70, 196},
                        .legs = {0, 0, 0},
                        .boots = {70, 44, 80},
                        .arms = {140, 84, 206},
                        .cape = {0, 0, 0},
                        .metal = {190, 190, 200},
                        .wood = {118, 76, 42},
                        .accent = {244, 204, 84},
                        .glow = {120, 220, 255},
                        .eye = {40, 30, 80}});
    // Slightly shorter than a height of 1; the factors here and below scale one figure instead of
    // needing separate drawings.
    armi.height = 0.92;
    armi.hair = Hair::Long;
    armi.hat = Hat::Pointed;
    // The robe stands in for the legs, whose colour is therefore zero.
    armi.robe = true;
    // The two blow sounds need not match: this one thumps first and swings second.
    add(armi, "armi1b.act", kThump, kSwing);

    Look bar = Person("bar1", Weapon::Axe,
                      {.skin = {214, 152, 112},
                       .hair = {206, 84, 40},
                       .hat = {150, 150, 162},
                       .body = {150, 102, 60},
                       .legs = {96, 64, 42},
                       .boots = {72, 52, 40},
                       .arms = {0, 0, 0},
                       .cape = {0, 0, 0},
                       .metal = {204, 206, 214},
                       .wood = {110, 72, 40},
                       .accent = {238, 228, 200},
                       .glow = {255, 220, 160},
                       .eye = {30, 20, 20}});
    // Height and bulk are set separately, so this figure is 12 percent taller but 30 percent
    // broader than a factor of 1.
    bar.height = 1.12;
    bar.bulk = 1.3;
    bar.hair = Hair::Long;
    bar.hat = Hat::Horned;
    // With bare arms there are no sleeves to colour, so .arms is zero above.
    bar.bareArms = true;
    add(bar, "bar1b.act", kThump, kSwing);

    Look meil = Person("meil1", Weapon::Rapier,
                       {.skin = {240, 196, 160},
                        .hair = {44, 38, 52},
                        .hat = {0, 0, 0},
                        .body = {200, 42, 50},
                        .legs = {222, 218, 210},
                        .boots = {52, 42, 46},
                        .arms = {210, 56, 62},
                        .cape = {0, 0, 0},
                        .metal = {214, 220, 232},
                        .wood = {90, 60, 40},
                        .accent = {236, 196, 70},
                        .glow = {255, 230, 200},
                        .eye = {30, 24, 40}});
    // A bulk below 1 makes a slimmer figure while the height keeps its default.
    meil.bulk = 0.9;
    meil.hair = Hair::Ponytail;
    add(meil, "meil1b.act", kSwing, kSwing);

    // The strings are what gets stored: "enli1" here and "enli1b.act" below, both shorter than the
    // variable's name.
    Look enlike = Person("enli1", Weapon::Spear,
                         {.skin = {230, 186, 150},
                          .hair = {0, 0, 0},
                          .hat = {52, 128, 78},
                          .body = {74, 152, 92},
                          .legs = {112, 92, 62},
                          .boots = {84, 62, 40},
                          .arms = {66, 140, 84},
                          .cape = {38, 98, 58},
                          .metal = {206, 210, 220},
                          .wood = {132, 92, 52},
                          .accent = {196, 160, 90},
                          .glow = {190, 255, 170},
                          .eye = {24, 40, 28}});
    enlike.hat = Hat::Hood;
    // Hair::None has to be said outright, since Person leaves the default hair style in place; the
    // hair colour above is zero to match.
    enlike.hair = Hair::None;
    // The cape needs both this switch and a colour; the looks without one leave both unset.
    enlike.cape = true;
    add(enlike, "enli1b.act", kSwing, kThump);

    Look aris = Person("aris1", Weapon::Mace,
                       {.skin = {244, 206, 174},
                        .hair = {248, 222, 142},
                        .hat = {0, 0, 0},
                        .body = {236, 232, 220},
                        .legs = {0, 0, 0},
                        .boots = {170, 140, 90},
                        .arms = {226, 222, 212},
                        .cape = {0, 0, 0},
                        .metal = {200, 196, 186},
                        .wood = {120, 90, 50},
                        .accent = {224, 172, 52},
                        .glow = {255, 250, 196},
                        .eye = {40, 60, 120}});
    // Height, hair and robe are all that differ from the defaults; the rest of the character comes
    // from the colours.
    aris.height = 0.95;
    aris.hair = Hair::Long;
    aris.robe = true;
    // A blunt weapon, so both blows thump.
    add(aris, "aris1b.act", kThump, kThump);

    Look sha = Person("sha1", Weapon::Sickle,
                      {.skin = {226, 184, 150},
                       .hair = {46, 44, 86},
                       .hat = {30, 88, 102},
                       .body = {40, 144, 146},
                       .legs = {0, 0, 0},
                       .boots = {40, 60, 64},
                       .arms = {46, 128, 132},
                       .cape = {0, 0, 0},
                       .metal = {220, 222, 232},
                       .wood = {96, 64, 40},
                       .accent = {232, 120, 204},
                       .glow = {206, 130, 255},
                       .eye = {30, 24, 40}});
    // The smallest height factor in the party.
    sha.height = 0.9;
    sha.hair = Hair::Long;
    sha.hat = Hat::WideBrim;
    // A robe again, so .legs is left at zero.
    sha.robe = true;
    add(sha, "sha1b.act", kSwing, kSwing);

    // Hair gets a colour but no style further down, so the default style applies.
    Look dov = Person("dov1", Weapon::Hammer,
                      {.skin = {226, 180, 144},
                       .hair = {90, 64, 44},
                       .hat = {170, 176, 190},
                       .body = {162, 168, 184},
                       .legs = {122, 128, 144},
                       .boots = {82, 86, 98},
                       .arms = {150, 156, 172},
                       .cape = {176, 34, 44},
                       .metal = {176, 178, 188},
                       .wood = {110, 74, 44},
                       .accent = {210, 44, 44},
                       .glow = {255, 220, 180},
                       .eye = {30, 24, 30}});
    dov.height = 1.1;
    // The broadest of the party, at 1.35 against the axe bearer's 1.3.
    dov.bulk = 1.35;
    dov.hat = Hat::Plumed;
    dov.cape = true;
    add(dov, "dov1b.act", kThump, kThump);

    Look varcu = Person("varcu1", Weapon::Daggers,
                        {.skin = {226, 180, 140},
                         .hair = {60, 50, 44},
                         .hat = {58, 52, 70},
                         .body = {92, 80, 118},
                         .legs = {62, 56, 70},
                         .boots = {40, 36, 44},
                         .arms = {100, 88, 126},
                         .cape = {0, 0, 0},
                         .metal = {220, 224, 236},
                         .wood = {70, 50, 40},
                         .accent = {204, 60, 60},
                         .glow = {255, 210, 210},
                         .eye = {30, 24, 30}});
    // The narrowest of the party; the height is left at its default.
    varcu.bulk = 0.85;
    varcu.hat = Hat::Scarf;
    add(varcu, "varcu1b.act", kSwing, kSwing);

    // The eye colour is a strong red here, where the other nine have dark eyes.
    Look snaik = Person("snaik1", Weapon::GreatSword,
                        {.skin = {230, 206, 190},
                         .hair = {232, 234, 242},
                         .hat = {0, 0, 0},
                         .body = {52, 52, 66},
                         .legs = {46, 46, 56},
                         .boots = {34, 34, 42},
                         .arms = {62, 62, 78},
                         .cape = {146, 22, 42},
                         .metal = {156, 168, 198},
                         .wood = {60, 40, 40},
                         .accent = {186, 32, 52},
                         .glow = {255, 190, 200},
                         .eye = {220, 40, 40}});
    snaik.height = 1.08;
    // Only just above 1, so the added height shows more than the added breadth.
    snaik.bulk = 1.05;
    snaik.hair = Hair::Long;
    snaik.cape = true;
    add(snaik, "snaik1b.act", kSwing, kThump);
    return party;
}

// These carry their own numbers because no table row supplies them. Monsters come first, then the
// townspeople, and DemoCast keeps this order.
std::vector<CastMember> Others() {
    std::vector<CastMember> others;

    Look goblin = Person("goblin", Weapon::Club,
                         {.skin = {112, 164, 70},
                          .hair = {0, 0, 0},
                          .hat = {0, 0, 0},
                          .body = {124, 92, 52},
                          .legs = {92, 72, 42},
                          .boots = {96, 140, 60},
                          .arms = {0, 0, 0},
                          .cape = {0, 0, 0},
                          .metal = {160, 160, 160},
                          .wood = {124, 86, 46},
                          .accent = {90, 70, 40},
                          .glow = {240, 255, 160},
                          .eye = {250, 222, 60}});
    // Well below a height of 1, which makes it the shortest figure with a height set here.
    goblin.height = 0.78;
    goblin.hair = Hair::None;
    goblin.bareArms = true;
    goblin.pointedEars = true;
    // Read by position: 26 hp, 0 mp, power 9, speed 60, toHit 380, guard 1, eye 30, addExp 350,
    // then five zeros for the res values. The creature sounds replace the people's ones.
    others.push_back({goblin, "goblin.act",
                      With(Statistics({26, 0, 9, 60, 380, 1, 30, 350, 0, 0, 0, 0, 0}),
                           {{"@item", {7, 11}}, Sounds(kCroak, kSqueal, kThump, kThump)})});

    Look skeleton = Person("skeleton", Weapon::Sword,
                           {.skin = {214, 208, 186},
                            .hair = {0, 0, 0},
                            .hat = {0, 0, 0},
                            .body = {176, 170, 150},
                            .legs = {196, 190, 170},
                            .boots = {170, 164, 144},
                            .arms = {0, 0, 0},
                            .cape = {0, 0, 0},
                            .metal = {150, 140, 124},
                            .wood = {70, 56, 44},
                            .accent = {110, 86, 62},
                            .glow = {232, 230, 214},
                            .eye = {255, 70, 40}});
    skeleton.bulk = 0.8;
    // The skull is chosen as a hair style, so it takes the place of hair and the hair colour stays
    // zero.
    skeleton.hair = Hair::Skull;
    skeleton.bareArms = true;
    skeleton.shield = true;
    // The res values are -20 for resF and 50 for resI, then three zeros. The "@item" list has four
    // numbers where the other monsters have two; an ActionList can take either.
    others.push_back({skeleton, "skeleton.act",
                      With(Statistics({34, 0, 11, 80, 340, 2, 35, 500, -20, 50, 0, 0, 0}),
                           {{"@item", {36, 17, 0, 0}}, Sounds(kCroak, kSqueal, kSwing, kSwing)})});

    // Built without Person, since this is the one look that also changes its build and carries no
    // weapon.
    Look slime;
    slime.name = "slime";
    slime.build = Build::Slime;
    slime.weapon = Weapon::None;
    // Just body, accent, glow and eye have colours. The zeros are spelled out so that the list of
    // parts matches the other looks.
    slime.colours = {.skin = {0, 0, 0},
                     .hair = {0, 0, 0},
                     .hat = {0, 0, 0},
                     .body = {70, 188, 120},
                     .legs = {0, 0, 0},
                     .boots = {0, 0, 0},
                     .arms = {0, 0, 0},
                     .cape = {0, 0, 0},
                     .metal = {0, 0, 0},
                     .wood = {0, 0, 0},
                     .accent = {40, 120, 80},
                     .glow = {190, 255, 210},
                     .eye = {16, 40, 28}};
    // The single res value that is not zero is the fourth, resW, at 60.
    others.push_back({slime, "slime.act",
                      With(Statistics({18, 0, 7, 40, 420, 0, 20, 200, 0, 0, 0, 60, 0}),
                           {{"@item", {7, 0}}, Sounds(kCroak, kSqueal, kThump, kThump)})});

    // The dungeon's far room is held by a warden: bigger, armoured, with a halberd.
    Look warden = Person("warden", Weapon::Halberd,
                         {.skin = {150, 120, 110},
                          .hair = {0, 0, 0},
                          .hat = {72, 72, 86},
                          .body = {124, 30, 38},
                          .legs = {62, 62, 74},
                          .boots = {42, 42, 50},
                          .arms = {84, 84, 100},
                          .cape = {64, 20, 26},
                          .metal = {170, 174, 186},
                          .wood = {70, 50, 40},
                          .accent = {226, 214, 180},
                          .glow = {255, 140, 60},
                          .eye = {255, 130, 40}});
    // The largest height and bulk in the whole cast, which sets the warden apart from the ordinary
    // monsters.
    warden.height = 1.25;
    warden.bulk = 1.45;
    // The horned hat comes without hair, so the default style is switched off here too.
    warden.hair = Hair::None;
    warden.hat = Hat::Horned;
    warden.cape = true;
    // By far the strongest entry: 140 hp and 2400 addExp against 34 and 500 for the skeleton. It
    // uses the people's death and hurt sounds, unlike the three creatures before it.
    others.push_back({warden, "warden.act",
                      With(Statistics({140, 20, 16, 30, 300, 3, 40, 2400, 20, 100, 20, 20, 20}),
                           {{"@item", {208, 45}}, Sounds(kFall, kHurt, kThump, kSwing)})});

    // Townspeople: weak, no drops.
    const Numbers townsfolk{20, 0, 2, 0, 200, 1, 20, 10, 0, 0, 0, 0, 0};
    // Townspeople go through the same Person call as fighters, so the tool they hold is passed as
    // their weapon.
    Look farmer = Person("farmer", Weapon::Pitchfork,
                         {.skin = {222, 170, 126},
                          .hair = {110, 74, 40},
                          .hat = {230, 198, 104},
                          .body = {126, 146, 72},
                          .legs = {72, 92, 146},
                          .boots = {92, 62, 40},
                          .arms = {0, 0, 0},
                          .cape = {0, 0, 0},
                          .metal = {170, 170, 176},
                          .wood = {140, 100, 56},
                          .accent = {170, 60, 40},
                          .glow = {255, 240, 200},
                          .eye = {30, 24, 20}});
    farmer.hat = Hat::Straw;
    farmer.bareArms = true;
    // The three townspeople share one set of numbers, so a change to townsfolk reaches all of
    // them. No "@item" list is added, which is how they come to drop nothing.
    others.push_back(
        {farmer, "farmer.act", With(Statistics(townsfolk), {Sounds(kFall, kHurt, kThump, kThump)})});

    Look weaver = Person("weaver", Weapon::Broom,
                         {.skin = {238, 196, 160},
                          .hair = {120, 70, 40},
                          .hat = {204, 82, 94},
                          .body = {86, 120, 184},
                          .legs = {0, 0, 0},
                          .boots = {96, 66, 44},
                          .arms = {96, 130, 194},
                          .cape = {0, 0, 0},
                          .metal = {170, 170, 176},
                          .wood = {140, 100, 56},
                          .accent = {226, 196, 110},
                          .glow = {255, 240, 200},
                          .eye = {30, 24, 20}});
    // Height 0.94 and a robe; the scarf is a hat style and so takes its colour from .hat.
    weaver.height = 0.94;
    weaver.hat = Hat::Scarf;
    weaver.robe = true;
    others.push_back(
        {weaver, "weaver.act", With(Statistics(townsfolk), {Sounds(kFall, kHurt, kThump, kThump)})});

    Look elder = Person("elder", Weapon::Cane,
                        {.skin = {226, 182, 150},
                         .hair = {214, 214, 218},
                         .hat = {0, 0, 0},
                         .body = {134, 98, 70},
                         .legs = {0, 0, 0},
                         .boots = {80, 60, 44},
                         .arms = {124, 90, 64},
                         .cape = {0, 0, 0},
                         .metal = {170, 170, 176},
                         .wood = {104, 70, 40},
                         .accent = {86, 120, 80},
                         .glow = {255, 240, 200},
                         .eye = {30, 24, 20}});
    elder.height = 0.92;
    // The beard is a hair style, so it is coloured by .hair, and no separate field is needed.
    elder.hair = Hair::Beard;
    elder.robe = true;
    others.push_back(
        {elder, "elder.act", With(Statistics(townsfolk), {Sounds(kFall, kHurt, kThump, kThump)})});
    return others;
}

} // namespace

// The ten party members take positions 0 to 9 and the seven others 10 to 16.
std::vector<CastMember> DemoCast() {
    std::vector<CastMember> cast = Party();
    // The list returned by Others lives until the loop ends, so its members can be moved out
    // instead of copied; nothing reads them afterwards.
    for (CastMember& member : Others()) {
        cast.push_back(std::move(member));
    }
    return cast;
}
