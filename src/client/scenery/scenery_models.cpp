/*
 * Turns named obstacles into simple models built from boxes, prisms and flat faces. ModelFor
 * settles which model an obstacle gets, and AddModel wraps its box in a Unit and calls the builder
 * for that name. The builders work in fractions of the box, so one description fits every size and
 * yaw. Nothing is kept between calls: variation comes from the box's seed and movement from `now`,
 * so the same input gives the same shape. BridgesBetween works on the placed water and returns
 * further boxes to be drawn as bridges.
 */
#include "client/scenery/scenery_models.h"

#include <algorithm>
#include <cmath>

namespace dm::scenery {

namespace {

bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }
// A factor below 1 darkens and one above 1 brightens; alpha stays as it was.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Unit coordinates of a box: x, y, z from -0.5 to 0.5 across its size, turned by its yaw.
class Unit {
public:
    // The box is copied but the batch is held by reference, so the batch must outlive the Unit.
    Unit(MeshBatch& batch, const PlacedBox& box)
        : batch_(batch), box_(box), turn_(Quaternion::Euler(0, box.yaw, 0)) {}
    // Scales first and turns afterwards, about the box's centre. In a box of size (4, 3, 6) the
    // point (0.5, -0.5, 0) lies 2 along the turned x axis and 1.5 below the centre; y = -0.5 is
    // the bottom of the box.
    Vector3 P(float x, float y, float z) const {
        return box_.center + turn_ * Vector3{x * box_.size.x, y * box_.size.y, z * box_.size.z};
    }
    // A box given by its centre and size in unit coordinates.
    void Box(Vector3 c, Vector3 s, Color color) const {
        batch_.Box(P(c.x, c.y, c.z), {s.x * box_.size.x, s.y * box_.size.y, s.z * box_.size.z}, turn_, color);
    }
    // An upright prism standing at unit (x, y, z), radius a fraction of the box's smaller side.
    void Cylinder(float x, float y, float z, float radius, float height, Color color, int sides = 8) const {
        // Taking the smaller side for the radius keeps the prism round in an oblong box; a radius
        // of 0.5 just reaches the nearer sides.
        batch_.Cylinder(P(x, y, z), radius * std::min(box_.size.x, box_.size.z), height * box_.size.y, color, sides);
    }
    void Face(Vector3 a, Vector3 b, Vector3 c, Color color) const {
        batch_.Face(P(a.x, a.y, a.z), P(b.x, b.y, b.z), P(c.x, c.y, c.z), color);
    }
    // The corners must go round the outline in order, because the two triangles share the edge
    // from a to c.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) const {
        Face(a, b, c, color);
        Face(a, c, d, color);
    }
    // A gabled roof from height `eave` to `ridge` along x, over the box from -w to w across z.
    void Gable(float eave, float ridge, float w, Color roof, Color gable) const {
        // The corners of all four parts run in the order that makes (b - a) x (c - a) point out of
        // the roof. Keep that order when changing a part, or it will face the other way from the
        // rest.
        const float x = 0.5f;
        Quad({-x, eave, w}, {x, eave, w}, {x, ridge, 0}, {-x, ridge, 0}, roof);
        Quad({x, eave, -w}, {-x, eave, -w}, {-x, ridge, 0}, {x, ridge, 0}, roof);
        Face({x, eave, -w}, {x, ridge, 0}, {x, eave, w}, gable);
        Face({-x, eave, w}, {-x, ridge, 0}, {-x, eave, -w}, gable);
    }
    const PlacedBox& box() const { return box_; }

private:
    MeshBatch& batch_;
    PlacedBox box_;
    Quaternion turn_;
};

// A small repeatable number from 0 to 1 for the n-th choice of a seed.
float Vary(uint32_t seed, uint32_t n) {
    // Unsigned arithmetic wraps by definition, so the result is the same on each call and a model
    // rebuilt every frame does not flicker. The values are thousandths from 0 to 0.999. Other
    // constants would change the look of everything seeded.
    uint32_t h = seed * 2654435761u + n * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h % 1000) / 1000.0f;
}

const Color kPlaster = Color::Hex(0xE4D8BCFF);
const Color kTimber = Color::Hex(0x5A3A22FF);
const Color kRoof = Color::Hex(0x9A3A2AFF);
const Color kStone = Color::Hex(0x8C8A84FF);
const Color kWater = Color::Hex(0x2E6E9EFF);
const Color kSand = Color::Hex(0xC8B27AFF);

// The front is the +z side. The walls run from -0.5 up to 0.1, exactly where the roof begins, so
// the two heights have to change together.
void House(const Unit& u) {
    u.Box({0, -0.2f, 0}, {0.94f, 0.6f, 0.9f}, kPlaster);
    for (float x : {-0.46f, 0.46f})
        for (float z : {-0.44f, 0.44f}) u.Box({x, -0.2f, z}, {0.04f, 0.6f, 0.05f}, kTimber);
    u.Box({0, 0.09f, 0}, {0.96f, 0.04f, 0.92f}, kTimber);  // the beam under the roof
    // Reaches from 0.445 to 0.465 in z while the wall ends at 0.45, so the door stands out a
    // little instead of sharing the wall's surface.
    u.Box({0.18f, -0.33f, 0.455f}, {0.14f, 0.34f, 0.02f}, kTimber);  // the door
    u.Box({0.18f, -0.33f, 0.465f}, {0.02f, 0.04f, 0.01f}, Color::Hex(0xD0B040FF));
    for (float x : {-0.3f, -0.08f}) u.Box({x, -0.15f, 0.455f}, {0.12f, 0.12f, 0.02f}, Color::Hex(0x3A4A5AFF));
    u.Gable(0.1f, 0.5f, 0.5f, kRoof, kPlaster);
    u.Box({-0.28f, 0.3f, -0.2f}, {0.08f, 0.4f, 0.1f}, Shade(kStone, 0.8f));  // chimney
}

void Tree(const Unit& u) {
    const uint32_t seed = u.box().seed;
    const Color leaf = Vary(seed, 1) < 0.5f ? Color::Hex(0x2E6A2EFF) : Color::Hex(0x3A7A32FF);
    // The trunk ends at -0.08, inside the lowest tier that starts at -0.18, so no gap shows. The
    // tiers overlap in the same way, and the last one ends at the top of the box.
    u.Cylinder(0, -0.5f, 0, 0.12f, 0.42f, Color::Hex(0x5A3C22FF), 6);
    // Three tiers narrowing upwards, each turned a little from the one below.
    const float tiers[][3] = {{0.5f, -0.18f, 0.3f}, {0.38f, 0.06f, 0.26f}, {0.24f, 0.28f, 0.22f}};
    for (int i = 0; i < 3; ++i)
        u.Cylinder(0, tiers[i][1], 0, tiers[i][0], tiers[i][2], Shade(leaf, 1.0f + 0.1f * float(i)), 7);
}

void Rock(const Unit& u) {
    const uint32_t seed = u.box().seed;
    const Color rock = Shade(kStone, 0.85f + 0.2f * Vary(seed, 1));
    u.Box({0, -0.22f, 0}, {1.0f, 0.56f, 0.86f}, rock);
    // Each property draws its own number from the seed, so shade and offsets vary independently;
    // this layer moves by up to 0.08 either way.
    u.Box({-0.08f + 0.16f * Vary(seed, 2), 0.1f, 0.05f}, {0.7f, 0.36f, 0.7f}, Shade(rock, 1.08f));
    u.Box({0.1f - 0.2f * Vary(seed, 3), 0.36f, -0.05f}, {0.4f, 0.28f, 0.44f}, Shade(rock, 1.15f));
    u.Box({0.3f, -0.35f, 0.3f}, {0.36f, 0.3f, 0.36f}, Shade(rock, 0.9f));
}

void Water(const Unit& u, double now) {
    // The surface at the ground, sandy banks, and bands of light drifting downstream.
    u.Quad({-0.44f, -0.49f, -0.5f}, {-0.44f, -0.49f, 0.5f}, {0.44f, -0.49f, 0.5f}, {0.44f, -0.49f, -0.5f}, kWater);
    for (float x : {-0.47f, 0.47f}) u.Box({x, -0.49f, 0}, {0.06f, 0.02f, 1.0f}, kSand);
    const float length = u.box().size.z;
    // One band for every 6 units of length, but no fewer than 2 and no more than 60: a river 90
    // long gets 15.
    const int bands = std::clamp(int(length / 6), 2, 60);
    for (int i = 0; i < bands; ++i) {
        // Dividing by the length makes the light drift 0.6 world units per unit of `now` on any
        // river. The remainder sends a band that leaves one end back in at the other.
        const float z = std::fmod(float(now) * 0.6f / length + float(i) / float(bands), 1.0f) - 0.5f;
        const float x = -0.3f + 0.6f * Vary(uint32_t(i), 7);
        // A band reaches 1.2 world units either way but shrinks near the ends so it never hangs
        // over. At z = 0.49 on a length of 60 the half is 0.01 instead of 0.02.
        const float half = std::min(0.5f - std::abs(z), 1.2f / length);
        if (half <= 0) continue;
        // Lies slightly above the surface at -0.49, so the two do not fight for the same depth.
        u.Quad({x - 0.08f, -0.485f, z - half}, {x - 0.08f, -0.485f, z + half}, {x + 0.08f, -0.485f, z + half},
               {x + 0.08f, -0.485f, z - half}, Color{0.75f, 0.88f, 1.0f, 0.35f});
    }
}

void Cliff(const Unit& u) {
    const Color rock = Color::Hex(0x7A4A30FF);
    u.Box({0, -0.15f, 0}, {1.0f, 0.7f, 1.0f}, rock);
    // Strata and a jagged crest.
    u.Box({0, -0.3f, 0}, {1.0f, 0.05f, 1.0f}, Shade(rock, 1.2f));
    u.Box({0, 0.0f, 0}, {1.0f, 0.04f, 1.0f}, Shade(rock, 0.8f));
    const int peaks = 9;
    for (int i = 0; i < peaks; ++i) {
        const float along = -0.5f + (float(i) + 0.5f) / float(peaks);
        // The height is at least 0.12 and stays below 0.3. Blocks stand on the body's top at 0.2,
        // so the crest never leaves the box.
        const float h = 0.12f + 0.18f * Vary(u.box().seed, uint32_t(i));
        // The crest follows the longer side, whichever axis that is.
        const bool alongX = u.box().size.x >= u.box().size.z;
        const Vector3 c = alongX ? Vector3{along, 0.2f + h / 2, 0} : Vector3{0, 0.2f + h / 2, along};
        const Vector3 s = alongX ? Vector3{1.0f / float(peaks), h, 0.8f} : Vector3{0.8f, h, 1.0f / float(peaks)};
        // The offset of 20 keeps the shades apart from the numbers 0 to 8 already used for the
        // heights.
        u.Box(c, s, Shade(rock, 0.9f + 0.2f * Vary(u.box().seed, uint32_t(i + 20))));
    }
}

// The layers are stacked without gaps: base to -0.4, step to -0.34, pillars to 0.34, then two
// slabs up to 0.5. Changing one height means moving what rests on it.
void Shrine(const Unit& u) {
    u.Box({0, -0.45f, 0}, {1.0f, 0.1f, 1.0f}, Shade(kStone, 0.9f));
    u.Box({0, -0.37f, 0}, {0.8f, 0.06f, 0.8f}, kStone);
    for (float x : {-0.32f, 0.32f})
        for (float z : {-0.32f, 0.32f}) u.Box({x, 0.0f, z}, {0.12f, 0.68f, 0.12f}, Color::Hex(0xB0ACA0FF));
    u.Box({0, 0.38f, 0}, {0.86f, 0.08f, 0.86f}, kStone);
    u.Box({0, 0.46f, 0}, {0.5f, 0.08f, 0.5f}, Shade(kStone, 1.1f));
    u.Box({0, -0.24f, 0}, {0.3f, 0.2f, 0.2f}, Shade(kStone, 0.7f));  // the altar
    u.Box({0, -0.1f, 0}, {0.1f, 0.08f, 0.1f}, Color::Hex(0x80E0FFFF));
}

void Mill(const Unit& u, double now) {
    u.Box({0, -0.32f, 0}, {0.8f, 0.36f, 0.8f}, kStone);
    u.Box({0, 0.0f, 0}, {0.7f, 0.28f, 0.7f}, Color::Hex(0x8A6A44FF));
    u.Box({0, 0.0f, 0.355f}, {0.12f, 0.18f, 0.02f}, kTimber);
    u.Gable(0.14f, 0.36f, 0.38f, Color::Hex(0x6A4A30FF), Color::Hex(0x8A6A44FF));
    // The ruined sails on the front, turning slowly in the wind.
    const Vector3 hub{0, 0.1f, 0.46f};
    u.Box(hub, {0.08f, 0.06f, 0.06f}, kTimber);
    const float spin = float(now) * 0.3f;
    for (int i = 0; i < 4; ++i) {
        // The four arms are a quarter turn apart, in radians.
        const float a = spin + float(i) * 1.5708f;
        const float s = std::sin(a), c = std::cos(a);
        for (float r = 0.08f; r <= 0.34f; r += 0.065f)
            u.Box({hub.x + s * r * 0.8f, hub.y + c * r * 0.9f, 0.47f}, {0.06f, 0.05f, 0.02f}, Color::Hex(0xC8B89AFF));
    }
    // A broken fence round the yard.
    for (float x = -0.46f; x <= 0.46f; x += 0.115f) u.Box({x, -0.42f, -0.47f}, {0.02f, 0.16f, 0.02f}, kTimber);
    u.Box({-0.1f, -0.4f, -0.47f}, {0.74f, 0.02f, 0.015f}, kTimber);
}

void Well(const Unit& u) {
    u.Cylinder(0, -0.5f, 0, 0.45f, 0.3f, kStone, 10);
    // Slightly taller than the stone ring, so the water shows above it instead of sharing its top
    // surface.
    u.Cylinder(0, -0.5f, 0, 0.36f, 0.31f, Color::Hex(0x1A3A5AFF), 10);
    for (float x : {-0.4f, 0.4f}) u.Box({x, 0.0f, 0}, {0.06f, 0.7f, 0.06f}, kTimber);
    u.Box({0, 0.15f, 0}, {0.8f, 0.04f, 0.04f}, kTimber);
    u.Gable(0.3f, 0.5f, 0.3f, kRoof, kTimber);
}

void Fence(const Unit& u) {
    const bool alongX = u.box().size.x >= u.box().size.z;
    const float length = alongX ? u.box().size.x : u.box().size.z;
    // About one post every 1.5 units: a length of 6 gives 5. The minimum of 2 also keeps the
    // division by posts - 1 below from being by zero.
    const int posts = std::clamp(int(length / 1.5f) + 1, 2, 80);
    for (int i = 0; i < posts; ++i) {
        const float t = -0.47f + 0.94f * float(i) / float(posts - 1);
        u.Box(alongX ? Vector3{t, 0, 0} : Vector3{0, 0, t}, alongX ? Vector3{0.03f, 1, 0.8f} : Vector3{0.8f, 1, 0.03f},
              kTimber);
    }
    for (float y : {-0.1f, 0.3f})
        u.Box({0, y, 0}, alongX ? Vector3{1, 0.1f, 0.4f} : Vector3{0.4f, 0.1f, 1}, Shade(kTimber, 1.2f));
}

void Bridge(const Unit& u) {
    // A low deck (what walks on it sinks no deeper than its planks) and railings on both sides.
    const Color deck = Color::Hex(0x8A6038FF);
    u.Box({0, -0.47f, 0}, {1.0f, 0.06f, 1.0f}, deck);
    // The limit lies a little past the last seam at 0.45, so rounding in the repeated additions
    // cannot drop it.
    for (float x = -0.45f; x <= 0.46f; x += 0.1f) u.Box({x, -0.435f, 0}, {0.012f, 0.01f, 1.0f}, Shade(deck, 0.7f));
    // The railings stand at the two z ends, which leaves the way across open along x.
    for (float z : {-0.47f, 0.47f}) {
        u.Box({0, 0.44f, z}, {1.0f, 0.08f, 0.06f}, kTimber);
        for (float x = -0.48f; x <= 0.49f; x += 0.16f) u.Box({x, 0.0f, z}, {0.03f, 0.9f, 0.06f}, kTimber);
    }
}

}  // namespace

const std::vector<std::string_view>& ModelNames() {
    static const std::vector<std::string_view> names{"House", "Tree",  "Rock",  "Water",  "Cliff", "Shrine",
                                                     "Mill",  "Well",  "Fence", "Bridge", "Block"};
    return names;
}

// A known model name is taken as it is; any other falls back to words in the obstacle's name. The
// tests are case sensitive and the first match wins, so "Stone Bridge" becomes a Rock unless its
// model says Bridge.
std::string ModelFor(std::string_view obstacleName, std::string_view model) {
    const auto& names = ModelNames();
    if (std::find(names.begin(), names.end(), model) != names.end()) return std::string(model);
    const std::string_view n = obstacleName;
    if (Has(n, "House") || Has(n, "Hut") || Has(n, "Cottage") || Has(n, "Inn")) return "House";
    if (Has(n, "Tree") || Has(n, "Pine") || Has(n, "Oak")) return "Tree";
    if (Has(n, "Rock") || Has(n, "Boulder") || Has(n, "Stone")) return "Rock";
    if (Has(n, "River") || Has(n, "Lake") || Has(n, "Pond") || Has(n, "Water")) return "Water";
    if (Has(n, "Cliff") || Has(n, "Wall") || Has(n, "Ridge")) return "Cliff";
    if (Has(n, "Shrine") || Has(n, "Altar")) return "Shrine";
    if (Has(n, "Mill")) return "Mill";
    if (Has(n, "Well")) return "Well";
    if (Has(n, "Fence")) return "Fence";
    if (Has(n, "Bridge")) return "Bridge";
    return "Block";
}

void AddModel(MeshBatch& batch, std::string_view model, const PlacedBox& box, double now) {
    const Unit u(batch, box);
    if (model == "House") return House(u);
    if (model == "Tree") return Tree(u);
    if (model == "Rock") return Rock(u);
    if (model == "Water") return Water(u, now);
    if (model == "Cliff") return Cliff(u);
    if (model == "Shrine") return Shrine(u);
    if (model == "Mill") return Mill(u, now);
    if (model == "Well") return Well(u);
    if (model == "Fence") return Fence(u);
    if (model == "Bridge") return Bridge(u);
    // Reached by "Block" and by any name without a builder: a plain box in its ground colour. A
    // new model needs both a line above and an entry in ModelNames, or ModelFor will not accept it
    // as a model name.
    batch.Box(box.center, box.size, Quaternion::Euler(0, box.yaw, 0), box.ground);
}

std::vector<PlacedBox> BridgesBetween(const std::vector<PlacedBox>& water) {
    std::vector<PlacedBox> bridges;
    for (const PlacedBox& a : water)
        for (const PlacedBox& b : water) {
            // Two unturned pieces of one width in line along z, `a` upstream of a short gap before `b`.
            if (a.yaw != 0 || b.yaw != 0 || std::abs(a.center.x - b.center.x) > 0.5f ||
                std::abs(a.size.x - b.size.x) > 0.5f)
                continue;
            // Both orders of a pair are tried, but only the one with `a` first has a positive gap,
            // and a piece paired with itself has none. Pieces 20 long centred at 0 and 26 leave a
            // gap from 10 to 16.
            const float gapStart = a.center.z + a.size.z / 2, gapEnd = b.center.z - b.size.z / 2;
            if (gapEnd <= gapStart || gapEnd - gapStart > 40) continue;
            const float ground = a.center.y - a.size.y / 2;
            // Half of the 1.2 height is added so that the bridge's bottom rests at the bottom of
            // the water box. It reaches 2 units beyond the water on each side and fills the gap
            // exactly in z.
            bridges.push_back({{a.center.x, ground + 0.6f, (gapStart + gapEnd) / 2},
                               {a.size.x + 4, 1.2f, gapEnd - gapStart},
                               0,
                               a.ground,
                               0});
        }
    return bridges;
}

}  // namespace dm::scenery
