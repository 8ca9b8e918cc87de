#pragma once
// The client's drawing layer in one include: the SDL2 window with its OpenGL 3.3 context (window.h),
// the world view (camera.h, renderer3d.h, mesh_batch.h), texts placed in the world (text_overlay.h),
// the Dear ImGui renderer of the engine/ui widget tree (ui_renderer.h), SDL input turned into the
// frame's InputState (sdl_input.h), screenshots (screenshot.h) and a private X server for headless runs
// (virtual_display.h).
//
// A client frame:
//     input.BeginFrame();
//     window->PollEvents([&](const SDL_Event& e) { uiRenderer->ProcessEvent(e); TranslateEvent(e, input,
//     window->Size()); }); ui.Update(dt);                                  // then the panels refresh their widgets
//     world->Begin(camera, window->DrawableWidth(), window->DrawableHeight());
//     ...                                             // boxes, capsules, ground, markers
//     world->End();
//     uiRenderer->Draw(ui, input, overlay.Project(camera, window->Size()));
//     window->Swap();
#include "engine/render/camera.h"
#include "engine/render/mesh_batch.h"
#include "engine/render/renderer3d.h"
#include "engine/render/screenshot.h"
#include "engine/render/sdl_input.h"
#include "engine/render/text_overlay.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
