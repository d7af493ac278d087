// lld_link.cpp — the executable is linked by lld inside brumo. The link
// line is the one clang's driver made for lld: the same start files,
// search folders and runtime libraries around the pipeline's own objects,
// archives and flags.
#include "internal/llvm/link_internal.h"

#include "internal/base/format.h"

#include <lld/Common/Driver.h>
#include <llvm/Object/ObjectFile.h>
#include <llvm/Support/raw_ostream.h>

#include <algorithm>

LLD_HAS_DRIVER(elf)

namespace brumo::llvm {

namespace {

// A compiler driver's option as the linker takes it: "-Wl,a,b" gives "a"
// and "b"; libraries and everything else stay as they are.
void addDriverFlag(std::vector<std::string>& args, std::string_view flag) {
  constexpr std::string_view linkerPrefix = "-Wl,";
  if (!flag.starts_with(linkerPrefix)) {
    args.emplace_back(flag);
    return;
  }
  flag.remove_prefix(linkerPrefix.size());
  while (true) {
    size_t comma = flag.find(',');
    args.emplace_back(flag.substr(0, comma));
    if (comma == std::string_view::npos) break;
    flag.remove_prefix(comma + 1);
  }
}

// The options after which a library name may stand for another file or be
// read differently.
constexpr std::string_view LibraryModeOptions[] = {"-Bstatic",
                                                   "-Bdynamic",
                                                   "-static",
                                                   "-dn",
                                                   "-non_shared",
                                                   "-dy",
                                                   "-call_shared",
                                                   "--as-needed",
                                                   "--no-as-needed",
                                                   "--whole-archive",
                                                   "--no-whole-archive",
                                                   "--push-state",
                                                   "--pop-state"};

// The link line without a library that it names a second time in the same
// mode (the driver repeats the C library and the compiler's support
// libraries around the C library). lld keeps the symbols of every archive
// from the start, whatever their order, and takes each from the first file
// that defines it: a second copy adds nothing to the executable, but lld
// read every member's symbols again, for the static C library a sixth of
// its work.
std::vector<std::string_view> withoutRepeatedLibraries(const std::vector<std::string>& args) {
  std::vector<std::string_view> kept;
  std::vector<std::string_view> seen;
  for (const std::string& a : args) {
    std::string_view arg = a;
    if (std::find(std::begin(LibraryModeOptions), std::end(LibraryModeOptions), arg) !=
        std::end(LibraryModeOptions)) {
      seen.clear();
    } else if (arg.starts_with("-l")) {
      if (std::find(seen.begin(), seen.end(), arg) != seen.end()) continue;
      seen.push_back(arg);
    }
    kept.push_back(arg);
  }
  return kept;
}

}  // namespace

std::vector<std::string> LinkerArguments(const DriverLink& driver, const HostCRuntime& crt,
                                         const std::vector<std::string>& driverFlagsBefore,
                                         const std::vector<std::string>& inputs,
                                         const std::vector<std::string>& libraries,
                                         const std::string& output, bool release) {
  std::vector<std::string> args(driver.Flags.begin(), driver.Flags.end());
  args.insert(args.end(), {"-o", output});
  args.insert(args.end(), crt.StartFiles.begin(), crt.StartFiles.end());
  for (const std::string& dir : crt.SearchDirs) args.push_back("-L" + dir);
  for (const std::string& f : driverFlagsBefore) addDriverFlag(args, f);
  args.insert(args.end(), inputs.begin(), inputs.end());
  for (const std::string& l : libraries) addDriverFlag(args, l);
  if (release) args.emplace_back("--gc-sections");
  args.insert(args.end(), driver.RuntimeLibraries.begin(), driver.RuntimeLibraries.end());
  args.insert(args.end(), crt.EndFiles.begin(), crt.EndFiles.end());
  return args;
}

base::Result<void, StepFailure> LinkWithLld(const std::vector<std::string>& args) {
  // One thread: a link is mostly reading the runtime archive, and threads
  // of lld's own won nothing measurable. They would also allocate through
  // whatever operator new the process has, which in brumo's test programs
  // is the collector's, and the collector refuses unregistered threads.
  std::vector<const char*> argv = {"ld.lld", "--threads=1"};
  // Every argument is a whole std::string of `args`: its data ends in a zero.
  for (std::string_view a : withoutRepeatedLibraries(args)) argv.push_back(a.data());
  std::string printed;
  ::llvm::raw_string_ostream out(printed);
  lld::Result r = lld::lldMain(argv, out, out, {{lld::Gnu, &lld::elf::link}});
  out.flush();
  if (r.retCode == 0) return {};
  return StepFailure{base::Format("exit status %d", r.retCode), std::move(printed)};
}

bool DefinesAny(const std::string& path, const std::vector<std::string_view>& names) {
  auto file = ::llvm::object::ObjectFile::createObjectFile(path);
  if (!file) {
    ::llvm::consumeError(file.takeError());
    return true;
  }
  // The name first: it is the cheaper test, and few symbols pass it.
  for (const ::llvm::object::SymbolRef& sym : file->getBinary()->symbols()) {
    auto name = sym.getName();
    if (!name) {
      ::llvm::consumeError(name.takeError());
      continue;
    }
    if (std::find(names.begin(), names.end(), std::string_view(name->data(), name->size())) ==
        names.end()) {
      continue;
    }
    auto flags = sym.getFlags();
    if (!flags) {
      ::llvm::consumeError(flags.takeError());
      continue;
    }
    if ((*flags & ::llvm::object::SymbolRef::SF_Undefined) == 0) return true;
  }
  return false;
}

}  // namespace brumo::llvm
