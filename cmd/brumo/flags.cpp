// The per-command flag parser.
#include "cmd/brumo/flags.h"

#include "cmd/brumo/messages.h"
#include "internal/base/format.h"
#include "internal/base/quote.h"
#include "internal/platform/platform.h"

#include <algorithm>

namespace brumo::cmd {

// Reads a command's options into values the caller already holds pointers to. Flags are registered
// first with Bool and Text; Parse then looks each option up with find, writes its value and keeps
// the arguments after the options in rest. Mistakes go through fail, which prints the message and
// the flag listing to stderr and returns the error. Parse can run again on later arguments: values
// set before stay unless given anew.
bool* FlagSet::Bool(const std::string& flag, bool def, const std::string& help) {
  Flag f{flag, help, def ? "true" : "false", true, std::make_unique<bool>(def), nullptr};
  flags.push_back(std::move(f));
  return flags.back().boolValue.get();
}

std::string* FlagSet::Text(const std::string& flag, const std::string& def,
                           const std::string& help) {
  Flag f{flag, help, def, false, nullptr, std::make_unique<std::string>(def)};
  flags.push_back(std::move(f));
  // The value has its own heap block, so this pointer stays valid when flags grows and moves its
  // entries.
  return flags.back().textValue.get();
}

FlagSet::Flag* FlagSet::find(const std::string& flag) {
  for (Flag& f : flags) {
    if (f.name == flag) return &f;
  }
  return nullptr;
}

std::string FlagSet::listing() const {
  std::string out = base::Format(msg::FlagListingHead, name);
  std::vector<const Flag*> sorted;
  // Sorts pointers, so the flags themselves keep their order and need no copy.
  for (const Flag& f : flags) sorted.push_back(&f);
  std::sort(sorted.begin(), sorted.end(),
            [](const Flag* a, const Flag* b) { return a->name < b->name; });
  for (const Flag* f : sorted) {
    out += "  -" + f->name + (f->isBool ? "" : " <text>") + "\n        " + f->help;
    // A default of false or an empty text is not worth listing.
    const bool isDefault = f->isBool ? f->def == "false" : f->def.empty();
    if (!isDefault) out += base::Format(msg::FlagDefault, base::Quote(f->def));
    out += "\n";
  }
  return out;
}

base::Error FlagSet::fail(std::string message) {
  platform::WriteStderr(message + "\n" + listing());
  return base::Error(std::move(message));
}

// Leaves out untouched when the text is none of these spellings.
static bool parseBool(const std::string& s, bool& out) {
  static const char* const truths[] = {"1", "t", "T", "true", "TRUE", "True"};
  static const char* const falsities[] = {"0", "f", "F", "false", "FALSE", "False"};
  for (const char* t : truths) {
    if (s == t) return out = true, true;
  }
  for (const char* f : falsities) {
    if (s == f) return out = false, true;
  }
  return false;
}

base::Result<void> FlagSet::Parse(std::span<const std::string> args) {
  // args must not view rest itself, whose elements end here; runBuild passes a copy.
  rest.clear();
  size_t i = 0;
  for (; i < args.size(); i++) {
    const std::string& arg = args[i];
    // A lone "-" or an empty text counts as an ordinary argument and ends the options.
    if (arg.size() < 2 || arg[0] != '-') break;
    if (arg == "--") {
      i++;
      break;
    }
    // One dash or two mean the same; "---x" leaves "-x" and is rejected below.
    std::string flag = arg.substr(arg[1] == '-' ? 2 : 1);
    if (flag.empty() || flag[0] == '-' || flag[0] == '=') {
      return fail(base::Format(msg::FlagBadSyntax, arg));
    }
    std::string value;
    bool hasValue = false;
    // Only the first = splits: "o=a=b" gives o the value "a=b".
    if (const size_t eq = flag.find('='); eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag.resize(eq);
      hasValue = true;
    }
    Flag* f = find(flag);
    if (f == nullptr) {
      if (flag == "h" || flag == "help") {
        platform::WriteStderr(listing());
        return base::Error(std::string(msg::FlagHelp));
      }
      return fail(base::Format(msg::FlagUndefined, flag));
    }
    if (f->isBool) {
      // A bare flag means true. It never takes the next argument, so a value needs the = form.
      bool b = true;
      if (hasValue && !parseBool(value, b))
        return fail(base::Format(msg::FlagBadBool, value, flag));
      *f->boolValue = b;
      continue;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) return fail(base::Format(msg::FlagNeedsValue, flag));
      value = args[++i];
    }
    *f->textValue = value;
  }
  rest.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return {};
}

// Parse stops at the first ordinary argument, so this moves the dashed ones ahead: "a.brm -json"
// becomes "-json a.brm". Each group keeps its order.
std::vector<std::string> FlagsFirst(std::span<const std::string> args) {
  std::vector<std::string> out;
  for (const std::string& a : args) {
    if (!a.empty() && a[0] == '-') out.push_back(a);
  }
  for (const std::string& a : args) {
    if (a.empty() || a[0] != '-') out.push_back(a);
  }
  return out;
}

}  // namespace brumo::cmd
