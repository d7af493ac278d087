// The tables that are built once, before the command line is read.
#pragma once

namespace brumo::cmd {

// Fills the front end's tables and the registry of standard-library module
// builders. Called once from main.
void Startup();

}  // namespace brumo::cmd
