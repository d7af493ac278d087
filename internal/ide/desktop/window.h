// The desktop window: one frameless GTK window with a WebKit view that
// shows the embedded page under the "brumo:" scheme. Calls arrive through
// a script message handler and are answered as promises; events are
// delivered by evaluated script.
#pragma once

#include <functional>

#include "internal/base/result.h"

namespace brumo::ide {
class Context;
class Dispatcher;
}  // namespace brumo::ide

namespace brumo::ide::desktop {

// Opens the window and runs until it closes. `startup` receives the
// window's context before the page can call anything. Fails when no
// display can be opened.
base::Result<void> Run(int& argc, char**& argv, const Dispatcher& methods,
                       const std::function<void(Context*)>& startup);

}  // namespace brumo::ide::desktop
