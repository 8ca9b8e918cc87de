#pragma once
// A host world with the shipped content for the figure tests: players of each class with empty
// equipment slots, monsters and NPCs by template name, and a window (a private Xvfb when DISPLAY is not
// set) with the world renderer, where one figure at a time is drawn before a fixed camera and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/figures/character_figure.h"
#include "client/input/shipped_content.h"
#include "content/object_template.h"
#include "engine/render/render.h"
#include "support/server_harness.h"
#include "support/virtual_display_fixture.h"
#include "world/player/player.h"

namespace dm::test {

class FigureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShippedKinds(); }

    FigureTest() : h(Content::FromFolder(ShippedContentDir()), {true, true}) {
        nav::NavGeometry ground;
        ground.surfaces.push_back({"RiverPlainsTerrain", {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}});
        EXPECT_TRUE(h.LoadNavigation(ground));
    }

    Entity& Make(const std::string& templateName, Vector3 at = {}) {
        const ObjectTemplate* t = ObjectTemplate::dict()->FindByName(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        auto* e = t ? dynamic_cast<Entity*>(h.world.Instantiate(*t, at)) : nullptr;
        EXPECT_NE(e, nullptr) << templateName;
        return *e;
    }
    Player& MakePlayer(const std::string& className) {
        auto& p = dynamic_cast<Player&>(Make(className));
        for (size_t i = 0; i < p.equipmentInfo.size(); ++i) p.equipment.Add(ItemSlot());
        return p;
    }
    static ItemSlot Slot(const std::string& itemName) {
        const ScriptableItem* data = ScriptableItem::dict()->FindByName(itemName);
        EXPECT_NE(data, nullptr) << itemName;
        return data ? ItemSlot(Item(*data), 1) : ItemSlot();
    }
    static std::vector<ItemSlot> Worn(const Entity& e) { return {e.equipment.begin(), e.equipment.end()}; }

    ServerHarness h;
};

// Draws figures in a window and reads the picture back.
class FigureWindowTest : public FigureTest {
protected:
    void SetUp() override {
        DM_START_VIRTUAL_DISPLAY(display_, 400, 400);
        WindowOptions options;
        options.width = kSize;
        options.height = kSize;
        options.hidden = true;
        window_ = Window::Open(options);
        ASSERT_NE(window_, nullptr);
        renderer_ = Renderer3D::Create();
        ASSERT_NE(renderer_, nullptr);
    }
    // The figure standing at the origin facing the camera, which looks at its middle from the front.
    Pixels Picture(figures::CharacterFigure& figure, const Entity& entity) {
        Camera camera;
        camera.position = {0, 1.3f, 3.4f};
        camera.target = {0, 1.0f, 0};
        renderer_->Begin(camera, kSize, kSize, Color::Hex(0x000000FF));
        figure.Update(entity, h.world.Now());
        figure.Draw(*renderer_, {0, 0, 0}, Quaternion::Identity(), entity.colliderRadius, entity.colliderHeight);
        renderer_->End();
        return ReadFramebuffer(kSize, kSize);
    }
    static int Differing(const Pixels& a, const Pixels& b, int top = 0, int bottom = kSize) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kSize; ++x) n += a.At(x, y) != b.At(x, y);
        return n;
    }
    static int Lit(const Pixels& p, int top = 0, int bottom = kSize) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kSize; ++x) n += (p.At(x, y) >> 8) != 0;
        return n;
    }
    static constexpr int kSize = 256;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer3D> renderer_;
};

}  // namespace dm::test
