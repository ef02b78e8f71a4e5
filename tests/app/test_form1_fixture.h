#pragma once

// A real main window under a scripted modal seam.

#include "app/form1.h"
#include "app/scripted_modal_seam.h"

#include <memory>

namespace frameloom::testing {

struct Form1Fixture {
    Form1Fixture()
    {
        auto scripted = std::make_unique<ScriptedModalSeam>();
        seam = scripted.get();
        form = std::make_unique<TForm1>(std::move(scripted));
    }
    ScriptedModalSeam* seam = nullptr;   // owned by the window
    std::unique_ptr<TForm1> form;
};

}  // namespace frameloom::testing
