#pragma once
// The client's interface layer in one include: the widget tree (widget.h), its widgets (visuals.h,
// controls.h, panel.h, slots.h, dialogs.h), the context that applies input to it (ui_context.h) and the
// frame's input state (input_state.h). No window system is involved: a test builds panels, clicks and
// types through UiContext and reads the widgets back.
#include "engine/ui/color.h"
#include "engine/ui/controls.h"
#include "engine/ui/dialogs.h"
#include "engine/ui/input_state.h"
#include "engine/ui/panel.h"
#include "engine/ui/slots.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/visuals.h"
#include "engine/ui/widget.h"
