// Registration of the built-in modules. Each module folder offers
// `Build(runtime::Interpreter&)` in the header named after the module.
#include "internal/stdlib/stdlib.h"

#include "internal/runtime/module_registry.h"
#include "internal/stdlib/bild/bild.h"
#include "internal/stdlib/bytes/bytes.h"
#include "internal/stdlib/csv/csv.h"
#include "internal/stdlib/datei/datei.h"
#include "internal/stdlib/db/db.h"
#include "internal/stdlib/geld/geld.h"
#include "internal/stdlib/hash/hash.h"
#include "internal/stdlib/json/json.h"
#include "internal/stdlib/liste/liste.h"
#include "internal/stdlib/mathe/mathe.h"
#include "internal/stdlib/netz/netz.h"
#include "internal/stdlib/pack/pack.h"
#include "internal/stdlib/pfad/pfad.h"
#include "internal/stdlib/prozess/prozess.h"
#include "internal/stdlib/regex/regex.h"
#include "internal/stdlib/text/text.h"
#include "internal/stdlib/umgebung/umgebung.h"
#include "internal/stdlib/wert/wert.h"
#include "internal/stdlib/zeit/zeit.h"
#include "internal/stdlib/zufall/zufall.h"

namespace brumo::stdlib {

// Entries of modules.def have the form BRUMO_MODULE(name, where), and `where` selects one of the
// two macros below. BRUMO_MODULE(regex, Everywhere) becomes a call that registers "regex" with
// regex::Build.
void RegisterAll() {
  // The order has no effect.
#define BRUMO_MODULE(name, where) BRUMO_MODULE_##where(name)
// The name serves both as the registered text and as the namespace of Build, so the two must be
// spelt alike.
#define BRUMO_MODULE_Everywhere(name) runtime::RegisterStdlibModule(#name, name::Build);
// Expands to nothing, so a BuiltOnly entry gets no builder in the runtime's registry.
#define BRUMO_MODULE_BuiltOnly(name)
#include "internal/modpath/modules.def"
#undef BRUMO_MODULE_BuiltOnly
#undef BRUMO_MODULE_Everywhere
#undef BRUMO_MODULE
}

}  // namespace brumo::stdlib
