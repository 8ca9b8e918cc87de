// The client interface's cost per frame with a HUD-like tree of about three hundred widgets: the panels'
// every-frame refresh of texts, bars, slots and cooldowns, the UiContext update, and Dear ImGui drawing
// the tree through Mesa's software renderer (llvmpipe) under Xvfb. Then the world view's frame with 200
// entities, and a whole client frame. The drawing benchmarks wait for the renderer to finish each frame
// (Window::Finish), so their time is the drawing itself, not a queue.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

using namespace dm;
using namespace dm::ui;

// The widgets the panels write every frame.
struct Hud {
    Bar *health, *mana, *experience, *targetHealth;
    Text *level, *targetName, *latency, *gold;
    SlotList *skillbar, *buffs, *inventory, *equipment;
    std::vector<Bar*> partyHealth;
    std::vector<Text*> chatLines, skillTexts;
    std::vector<Panel*> toggled;  // inventory, equipment, skills: open or closed by their keys

    void OpenPanels(bool open) {
        for (Panel* p : toggled) p->visible = open;
    }
};

size_t CountWidgets(const Widget& w) {
    size_t n = 1;
    for (const auto& c : w.Children()) n += CountWidgets(*c);
    return n;
}

Bar& AddBar(Widget& parent, const char* name, Vector2 at, Color fill) {
    auto& bar = parent.Add<Bar>(name);
    bar.position = at;
    bar.fillColor = fill;
    return bar;
}

Hud BuildHud(UiContext& ui) {
    Hud hud{};
    Widget& root = ui.Root();
    auto& top = root.Add<Widget>("Hud");
    top.fillParent = true;

    hud.health = &AddBar(top, "Health", {10, 10}, Color::Hex(0xC0392BFF));
    hud.mana = &AddBar(top, "Mana", {10, 32}, Color::Hex(0x2980B9FF));
    hud.experience = &AddBar(top, "Experience", {10, 54}, Color::Hex(0xF1C40FFF));
    hud.level = &top.Add<Text>("Level");
    hud.level->position = {220, 54};
    hud.latency = &top.Add<Text>("Latency");
    hud.latency->SetAnchor(Anchor::TopRight);
    hud.latency->position = {-10, 10};
    top.Add<Image>("Portrait", "portrait").position = {10, 80};

    hud.skillbar = &top.Add<SlotList>("Skillbar", "SkillbarSlot", Vector2(48, 48), 10);
    hud.skillbar->SetAnchor(Anchor::Bottom);
    hud.skillbar->position = {0, -10};
    hud.skillbar->SetCount(10);
    hud.buffs = &top.Add<SlotList>("Buffs", "BuffSlot", Vector2(32, 32), 8);
    hud.buffs->position = {60, 80};
    hud.buffs->SetCount(8);

    auto& target = top.Add<Panel>("Target");
    target.titleHeight = 0;
    target.SetAnchor(Anchor::Top);
    target.size = {260, 90};
    target.position = {0, 10};
    hud.targetHealth = &AddBar(target, "TargetHealth", {30, 30}, Color::Hex(0xC0392BFF));
    hud.targetName = &target.Add<Text>("TargetName");
    hud.targetName->position = {30, 6};
    for (int i = 0; i < 3; ++i) {
        auto& b = target.Add<ui::Button>(std::string("Invite") + char('A' + i), "Invite");
        b.size = {70, 22};
        b.position = {20 + 80.0f * i, 60};
    }

    auto& shortcuts = top.Add<Widget>("Shortcuts");
    shortcuts.SetAnchor(Anchor::BottomRight);
    shortcuts.position = {-10, -70};
    shortcuts.layout = Layout::Horizontal;
    shortcuts.spacing = 4;
    shortcuts.fitContent = true;
    shortcuts.size = {0, 28};
    for (const char* name : {"Inventory", "Equipment", "Skills", "Character", "Quests", "Crafting", "Party", "Guild",
                             "Mall", "Settings", "Quit"})
        shortcuts.Add<ui::Button>(std::string(name) + "Button", name).size = {64, 28};

    auto& party = top.Add<Widget>("PartyHud");
    party.position = {10, 130};
    party.layout = Layout::Vertical;
    party.spacing = 6;
    party.fitContent = true;
    party.size = {200, 0};
    for (int i = 0; i < 4; ++i) {
        auto& member = party.Add<Panel>("Member" + std::to_string(i));
        member.titleHeight = 0;
        member.size = {200, 44};
        member.Add<Text>("Name", "Member " + std::to_string(i)).position = {6, 2};
        hud.partyHealth.push_back(&AddBar(member, "Health", {6, 24}, Color::Hex(0xC0392BFF)));
        hud.partyHealth.back()->size = {188, 14};
    }
    auto& minimap = top.Add<Image>("Minimap", "minimap");
    minimap.SetAnchor(Anchor::TopRight);
    minimap.size = {160, 160};
    minimap.position = {-10, 30};
    minimap.Add<ui::Button>("Plus", "+").size = {24, 24};
    top.Add<Joystick>("Stick").position = {20, 400};

    auto& inventory = root.Add<Panel>("InventoryPanel", "Inventory");
    hud.toggled.push_back(&inventory);
    inventory.position = {880, 120};
    inventory.size = {300, 420};
    hud.inventory = &inventory.Add<SlotList>("Slots", "InventorySlot", Vector2(52, 52), 5);
    hud.inventory->position = {10, 10};
    hud.inventory->SetCount(60);
    hud.gold = &inventory.Add<Text>("Gold");
    hud.gold->SetAnchor(Anchor::BottomLeft);
    hud.gold->position = {10, -6};
    auto& trash = inventory.Add<Slot>("0");
    trash.slotKind = "TrashSlot";
    trash.SetAnchor(Anchor::BottomRight);
    trash.position = {-10, -6};

    auto& equipment = root.Add<Panel>("EquipmentPanel", "Equipment");
    hud.toggled.push_back(&equipment);
    equipment.position = {620, 120};
    equipment.size = {250, 260};
    hud.equipment = &equipment.Add<SlotList>("Slots", "EquipmentSlot", Vector2(52, 52), 4);
    hud.equipment->position = {10, 10};
    hud.equipment->prototype.Add<Text>("Category", "?").size = {52, 14};
    hud.equipment->SetCount(12);

    auto& chat = root.Add<Panel>("Chat", "Chat");
    chat.SetAnchor(Anchor::BottomLeft);
    chat.position = {10, -70};
    chat.size = {380, 240};
    auto& lines = chat.Add<ScrollView>("Lines");
    lines.size = {370, 170};
    lines.position = {5, 5};
    lines.layout = Layout::Vertical;
    for (int i = 0; i < 60; ++i) {
        auto& line = lines.Add<Text>("Line" + std::to_string(i));
        line.size = {360, 16};
        hud.chatLines.push_back(&line);
    }
    auto& input = chat.Add<InputField>("Say");
    input.SetAnchor(Anchor::BottomLeft);
    input.position = {5, -5};
    input.size = {270, 24};
    auto& channel = chat.Add<DropDown>("Channel");
    channel.options = {"Local", "Party", "Guild", "Whisper"};
    channel.selected = 0;
    channel.SetAnchor(Anchor::BottomRight);
    channel.position = {-5, -5};
    channel.size = {90, 24};

    auto& skills = root.Add<Panel>("SkillsPanel", "Skills");
    hud.toggled.push_back(&skills);
    skills.position = {400, 120};
    skills.size = {210, 420};
    auto& rows = skills.Add<Widget>("Rows");
    rows.layout = Layout::Vertical;
    rows.fitContent = true;
    rows.size = {200, 0};
    rows.position = {5, 5};
    for (int i = 0; i < 20; ++i) {
        auto& row = rows.Add<Widget>("Skill" + std::to_string(i));
        row.size = {200, 19};
        row.Add<Image>("Icon", "skill").size = {18, 18};
        auto& text = row.Add<Text>("Name");
        text.position = {22, 0};
        text.size = {120, 18};
        hud.skillTexts.push_back(&text);
        auto& up = row.Add<ui::Button>("Upgrade", "Upgrade");
        up.position = {140, 0};
        up.size = {58, 18};
    }
    ui.Layout();
    return hud;
}

// What the panels do every frame: every text, bar, slot and tooltip set again from the player's state.
void Refresh(Hud& hud, int frame) {
    char buffer[96];
    const float t = float(frame % 600) / 600.0f;
    hud.health->value = 1 - t * 0.5f;
    std::snprintf(buffer, sizeof buffer, "%d / %d", int(1000 * hud.health->value), 1000);
    hud.health->text = buffer;
    hud.mana->value = 0.3f + t * 0.7f;
    std::snprintf(buffer, sizeof buffer, "%d / %d", int(500 * hud.mana->value), 500);
    hud.mana->text = buffer;
    hud.experience->value = t;
    std::snprintf(buffer, sizeof buffer, "Lv.%d (%.2f%%)", 12, t * 100);
    hud.level->text = buffer;
    hud.targetHealth->value = 1 - t;
    hud.targetName->text = "Canyon Ghoul";
    std::snprintf(buffer, sizeof buffer, "%dms", 40 + frame % 20);
    hud.latency->text = buffer;
    std::snprintf(buffer, sizeof buffer, "%d gold", 123456 + frame);
    hud.gold->text = buffer;
    for (size_t i = 0; i < hud.skillbar->Count(); ++i) {
        Slot& s = hud.skillbar->At(i);
        s.icon = "Skill" + std::to_string(i);
        s.labelText = std::to_string((i + 1) % 10);
        s.cooldown = i % 3 == 0 ? 1 - t : 0;
        s.cooldownText = s.cooldown > 0 ? std::to_string(int(s.cooldown * 8)) : std::string();
        s.tooltip = "Skill " + std::to_string(i) + "\nCooldown: 8s";
    }
    for (size_t i = 0; i < hud.buffs->Count(); ++i) {
        Slot& s = hud.buffs->At(i);
        s.icon = "Buff";
        s.cooldown = t;
        s.tooltip = "Blessing";
    }
    for (size_t i = 0; i < hud.inventory->Count(); ++i) {
        Slot& s = hud.inventory->At(i);
        const bool filled = i % 4 != 3;
        s.icon = filled ? "Item" + std::to_string(i % 9) : std::string();
        s.amountText = filled && i % 2 ? std::to_string(i * 3) : std::string();
        s.tooltip = filled ? "Health Potion\nRestores 200 health" : std::string();
    }
    for (size_t i = 0; i < hud.equipment->Count(); ++i) hud.equipment->At(i).icon = i % 2 ? "Armor" : "";
    for (auto* bar : hud.partyHealth) bar->value = t;
    for (size_t i = 0; i < hud.chatLines.size(); ++i)
        hud.chatLines[i]->text = "[Local] Player" + std::to_string(i) + ": anyone for the crypt?";
    for (size_t i = 0; i < hud.skillTexts.size(); ++i) hud.skillTexts[i]->text = "Skill " + std::to_string(i) + " Lv.3";
}

// A pointer that wanders over the inventory, so hover and tooltip tracking have work to do.
Vector2 PointerAt(int frame) { return {890 + float(frame * 7 % 280), 160 + float(frame * 13 % 300)}; }

// Target: the UI's part of a frame under 2 ms, so its update alone should stay far below that. Every
// panel is open here, the most the update can have to do.
void BM_UiRefreshAndUpdate(benchmark::State& state) {
    UiContext ui({1280, 720});
    Hud hud = BuildHud(ui);
    hud.OpenPanels(true);
    int frame = 0;
    for (auto _ : state) {
        Refresh(hud, frame);
        ui.PointerMove(PointerAt(frame));
        ui.Update(1.0 / 60);
        ++frame;
    }
    state.counters["widgets"] = double(CountWidgets(ui.Root()));
}
BENCHMARK(BM_UiRefreshAndUpdate)->Unit(benchmark::kMicrosecond);

// One window for the drawing benchmarks, under a private Xvfb when there is no display.
struct Gpu {
    VirtualDisplay display{1280, 720};
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer3D> world;
    std::unique_ptr<UiRenderer> ui;
};

Gpu* SharedGpu() {
    static std::unique_ptr<Gpu> gpu = [] {
        log::SetLevel(spdlog::level::warn);
        auto g = std::make_unique<Gpu>();
        if (!g->display.Available()) return std::unique_ptr<Gpu>();
        WindowOptions options;
        options.title = "bench_ui";
        options.width = dm::bench::Smoke() ? 640 : 1280;
        options.height = dm::bench::Smoke() ? 360 : 720;
        options.vsync = false;
        g->window = Window::Open(options);
        if (!g->window) return std::unique_ptr<Gpu>();
        g->world = Renderer3D::Create();
        g->ui = UiRenderer::Create(*g->window);
        if (!g->world || !g->ui) return std::unique_ptr<Gpu>();
        return g;
    }();
    return gpu.get();
}

// 200 entities as the client draws them: a body (capsule or box) each, ground surfaces, a few markers,
// with a name label over every entity.
struct Scene {
    struct Entity {
        Vector3 position;
        bool capsule;
        Color color;
        std::string name;
    };
    std::vector<Entity> entities;
    std::vector<std::vector<Vector3>> grounds;
    Camera camera;

    explicit Scene(int count) {
        Random random(7);
        for (int i = 0; i < count; ++i)
            entities.push_back({{random.Range(-40.0f, 40.0f), 0, random.Range(-30.0f, 50.0f)},
                                i % 3 != 0,
                                Color(random.Range(0.3f, 1.0f), random.Range(0.2f, 0.8f), random.Range(0.2f, 0.8f)),
                                "Entity " + std::to_string(i)});
        grounds.push_back({{-60, 0, -40}, {0, 0, -40}, {0, 0, 60}, {-60, 0, 60}});
        grounds.push_back({{0, 0, -40}, {60, 0, -40}, {60, 0, 10}, {30, 0, 30}, {60, 0, 60}, {0, 0, 60}});
        camera = Camera::LookingFrom({0, 25, -35}, Quaternion::Euler(35, 0, 0));
    }

    void Draw(Renderer3D& r, int width, int height, float time) const {
        r.Begin(camera, width, height);
        r.Ground(grounds[0], Color::Hex(0x5A8F3CFF));
        r.Ground(grounds[1], Color::Hex(0x9C6B3CFF));
        for (size_t i = 0; i < entities.size(); ++i) {
            const Entity& e = entities[i];
            const Vector3 at = e.position + Vector3(std::sin(time + float(i)) * 0.5f, 0, 0);
            if (e.capsule) {
                r.Capsule(at, 0.5f, 2, e.color);
            } else {
                r.Box(at + Vector3(0, 0.75f, 0), {1.5f, 1.5f, 1.5f}, e.color, float(i) * 13);
            }
            if (i % 20 == 0) r.Marker(at, 1.2f, Color::Yellow());
        }
        r.End();
    }

    void Labels(TextOverlay& overlay) const {
        overlay.Clear();
        for (const Entity& e : entities) overlay.Add(e.position + Vector3(0, 2.4f, 0), e.name, Color::White());
    }
};

// No target: a cleared frame finished, the part of the next benchmarks that is neither UI nor world.
void BM_EmptyFrame(benchmark::State& state) {
    Gpu* gpu = SharedGpu();
    if (!gpu) return state.SkipWithError("no window (no display and no Xvfb)");
    const Scene empty(0);
    for (auto _ : state) {
        empty.Draw(*gpu->world, gpu->window->DrawableWidth(), gpu->window->DrawableHeight(), 0);
        gpu->window->Finish();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// Target: the UI's share of a frame (refresh, update, ImGui building and drawing the tree) under 2 ms on
// this machine's software renderer, for the play screen: the HUD and the chat, the other panels closed
// (argument 0). With inventory, equipment and skills open as well (argument 1) there is no target; a
// software renderer pays for every pixel, and those three panels add about 0.7 million.
// BM_EmptyFrame's time is included in both and may be taken off.
void BM_UiFrameWithImGui(benchmark::State& state) {
    Gpu* gpu = SharedGpu();
    if (!gpu) return state.SkipWithError("no window (no display and no Xvfb)");
    UiContext ui(gpu->window->Size());
    Hud hud = BuildHud(ui);
    hud.OpenPanels(state.range(0) != 0);
    InputState input;
    const Scene empty(0);
    int frame = 0;
    for (auto _ : state) {
        input.BeginFrame();
        input.SetMousePosition(PointerAt(frame));
        Refresh(hud, frame);
        ui.Update(1.0 / 60);
        empty.Draw(*gpu->world, gpu->window->DrawableWidth(), gpu->window->DrawableHeight(), 0);
        gpu->ui->Draw(ui, input);
        gpu->window->Finish();
        ++frame;
    }
    state.counters["widgets"] = double(CountWidgets(ui.Root()));
}
BENCHMARK(BM_UiFrameWithImGui)->ArgName("panels_open")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Target: a 60 frames a second budget, 16 ms, for the world of 200 entities at 1280 x 720 on llvmpipe.
void BM_WorldFrame200Entities(benchmark::State& state) {
    Gpu* gpu = SharedGpu();
    if (!gpu) return state.SkipWithError("no window (no display and no Xvfb)");
    const Scene scene(200);
    int frame = 0;
    for (auto _ : state) {
        scene.Draw(*gpu->world, gpu->window->DrawableWidth(), gpu->window->DrawableHeight(), float(frame++) * 0.016f);
        gpu->window->Finish();
    }
    state.counters["triangles"] = double(gpu->world->LastFrame().triangles);
}
BENCHMARK(BM_WorldFrame200Entities)->Unit(benchmark::kMillisecond);

// Target: 16 ms for a whole client frame: world of 200 entities with their name labels, the HUD and the
// chat, and the swap to the X server.
void BM_ClientFrame(benchmark::State& state) {
    Gpu* gpu = SharedGpu();
    if (!gpu) return state.SkipWithError("no window (no display and no Xvfb)");
    UiContext ui(gpu->window->Size());
    Hud hud = BuildHud(ui);
    InputState input;
    const Scene scene(200);
    TextOverlay overlay;
    int frame = 0;
    for (auto _ : state) {
        input.BeginFrame();
        gpu->window->PollEvents();
        input.SetMousePosition(PointerAt(frame));
        Refresh(hud, frame);
        ui.Update(1.0 / 60);
        scene.Draw(*gpu->world, gpu->window->DrawableWidth(), gpu->window->DrawableHeight(), float(frame) * 0.016f);
        scene.Labels(overlay);
        gpu->ui->Draw(ui, input, overlay.Project(scene.camera, gpu->window->Size()));
        gpu->window->Swap();
        gpu->window->Finish();
        ++frame;
    }
}
BENCHMARK(BM_ClientFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
