// target.h — everything that depends on the target of generated programs:
// the triple, the tools, the link line and the executable's name. The
// Windows target goes beside the Linux host here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/toolchain/host_runtime.h"
#include "internal/toolchain/toolchain.h"

namespace brumo::llvm {

// What the compiler driver adds to a link on this target (the toolchain
// manager checks the same files for its report of the system's toolchain).
using toolchain::DriverLink;

struct Target {
  std::string_view Triple;
  std::string_view ExecutableSuffix;
  // Appended to a source name without the ".brm" extension, so that the
  // default output never lands on the source itself.
  std::string_view ForeignSourceSuffix;
  // Tried in order: names on the search path or absolute paths.
  std::vector<std::string_view> ClangCandidates;
  std::vector<std::string_view> GccCandidates;
  // Linker choice for clang; gcc uses its own linker.
  std::vector<std::string_view> LinkFlags;
  // For both linkers, before the objects: the collector's fresh memory
  // comes from the runtime's mmap wrapper (huge pages), which the first
  // flag pulls from the archive whatever the archive order.
  std::vector<std::string_view> MemoryLinkFlags;
  // The system libraries after the objects and archives: the C and C++
  // runtimes that the runtime archive and the collector need. The C++
  // library is linked in: loading libstdc++.so and binding its symbols
  // took a built hello world some 1.6 million of its 1.9 million
  // instructions and thirty-five of its page faults. The mathematics
  // library is kept only where something calls it directly: the base
  // runtime opens it at its first call instead.
  std::vector<std::string_view> SystemLibraries;
  // For both linkers: the compiler's support library linked in too, which
  // the C++ library then unwinds with.
  std::vector<std::string_view> RuntimeLinkFlags;
  // Added for the graphics variant: the window library, which opens the
  // OpenGL driver itself, and the audio output, decoders and resampler of
  // klang.
  std::vector<std::string_view> GrafikLibraries;
  // Added for the GUI variant: the window library of the GUI's toolkit
  // (whose OpenGL back end opens the driver itself), and the audio output,
  // decoders and resampler of klang.
  std::vector<std::string_view> GuiLibraries;
  // The toolchain bundle that `brumo toolchain install` fetches for this
  // target, and the system's C runtime that serves without one.
  toolchain::Bundle Toolchain;
  DriverLink Driver;
  // Console programs (the base runtime) linked by lld inside brumo are
  // static position-independent executables: loading and binding the C
  // library was most of what a built hello world did beyond C's own, whose
  // start it now undercuts. StaticDriver is the driver's static-pie link.
  DriverLink StaticDriver;
  // Before the objects of a static link: the C, mathematics and C++
  // libraries come first, so that their own definitions are chosen over the
  // runtime's stand-ins that open the mathematics library at its first call
  // (and over the copies of the C++ library's templates in runtime members
  // that would bring those members along). The collector finds the program's
  // data through dl_iterate_phdr, to which it holds only a weak reference:
  // without it, it probed every page of a static program down from its data.
  // The program's relative relocations, which it applies itself at start,
  // are packed: a hello world then reads one page of them instead of ten.
  std::vector<std::string_view> StaticLinkFlags;
  // A static program that defines one of these opens shared libraries at run
  // time: those the runtime loads at their first call, or the C library's
  // name services (user lookup). A static program would load a second C
  // library with them, so it is linked dynamically instead.
  std::vector<std::string_view> DynamicOnlySymbols;
};

// A sanitizer build of brumo made with BRUMO_SANITIZE_PROGRAMS carries a
// runtime archive compiled with the address and undefined-behaviour
// sanitizers. The programs it builds are
// instrumented too: every function of the generated code is marked for the
// address sanitizer, the runtime's C sources get both, and the link adds the
// sanitizers' runtimes of the compiler that built the archive (first, as
// the address sanitizer wants to be loaded first). Its start object puts
// the sanitizer's start into the program's pre-initialisers: started lazily
// instead, at the first allocation, it started inside the constructor of
// some library the GUI variant loads (libgpg-error binding its message
// catalogue), whose locale lock its own start then released once too often,
// so that a later catalogue binding waited forever.
#ifdef BRUMO_SANITIZED_PROGRAMS
inline constexpr bool SanitizedPrograms = true;
inline constexpr std::string_view SanitizerLibraries[] = {BRUMO_ASAN_PREINIT, BRUMO_ASAN_LIBRARY,
                                                          BRUMO_UBSAN_LIBRARY};
#else
inline constexpr bool SanitizedPrograms = false;
inline constexpr std::string_view SanitizerLibraries[] = {""};
#endif
// For the generated code (the IR's marked functions) and for the C sources;
// clang's function and vptr checks need runtime parts that g++'s lacks.
inline constexpr std::string_view SanitizeIrFlags[] = {"-fsanitize=address"};
inline constexpr std::string_view SanitizeCFlags[] = {
    "-fsanitize=address,undefined", "-fno-sanitize=function,vptr",
    "-fno-sanitize-recover=undefined", "-fno-omit-frame-pointer"};

// The register generated code reads the stack pointer from, to test the
// stack's room before a call of the program's own functions.
inline constexpr std::string_view StackPointerRegister = "rsp";

// The Linux host: the compile and the link inside brumo against the host's
// C runtime; an installed bundle's clang, or Debian's clang-22 with lld-22
// where the C runtime is not where the compiler driver finds it.
inline Target HostTarget() {
  Target host{
      "x86_64-pc-linux-gnu",
      "",
      ".out",
      {"clang-22", "/usr/lib/llvm-22/bin/clang"},
      {"gcc"},
      {"-fuse-ld=lld"},
      {"-Wl,--undefined=__wrap_mmap", "-Wl,--wrap=mmap"},
      {"-Wl,-Bstatic", "-lstdc++", "-Wl,-Bdynamic", "-Wl,--as-needed", "-lm", "-Wl,--no-as-needed",
       "-lpthread", "-ldl"},
      {"-static-libgcc"},
      {"-lglfw", "-lSDL2", "-lsndfile", "-lmpg123", "-lsamplerate"},
      {"-lglfw", "-lSDL2", "-lsndfile", "-lmpg123", "-lsamplerate"},
      {
          .Distribution = "llvm-linux",
          .Release = "20260616",
          .LlvmVersion = "22.1.8",
          // LLVM 22.1.8 for x86-64 Linux (clang, lld and their resource
          // files); tools are stored as files, not links.
          .ArchiveName = "llvm-linux-20260616-x86_64.zip",
          .Folder = "llvm-linux-20260616-x86_64",
          .ClangName = "clang",
          .Sources =
              {
                  "https://releases.brumo-lang.org/toolchain/llvm-linux-20260616-x86_64.zip",
                  "https://github.com/brumo-lang/llvm-linux/releases/download/20260616/"
                  "llvm-linux-20260616-x86_64.zip",
              },
          // Set when the archive is published; no known file has this digest, so
          // until then every download is refused before it is unpacked.
          .Sha256 = "0000000000000000000000000000000000000000000000000000000000000000",
          .AssumedSize = 187'504'083,
          .SystemRuntime = {},  // the dynamic link's, set below
      },
      {
          .Flags = {"--hash-style=gnu", "--build-id", "--eh-frame-hdr", "-m", "elf_x86_64", "-pie",
                    "-dynamic-linker", "/lib64/ld-linux-x86-64.so.2"},
          .CRuntimeDirs = {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu"},
          .StartFiles = {"Scrt1.o", "crti.o"},
          .EndFiles = {"crtn.o"},
          .CompilerRuntimeRoot = "/usr/lib/gcc/x86_64-linux-gnu",
          .CompilerBegin = "crtbeginS.o",
          .CompilerEnd = "crtendS.o",
          .CompilerSearchDirs = {"", "/../../../../lib64"},
          .SearchDirs = {"/lib/x86_64-linux-gnu", "/lib/../lib64", "/usr/lib/x86_64-linux-gnu",
                         "/usr/lib64", "/lib", "/usr/lib"},
          .RuntimeLibraries = {"-lgcc", "-lgcc_eh", "-lc", "-lgcc", "-lgcc_eh"},
      },
      {},
      {"-lc", "-lm", "-lstdc++", "-Wl,--undefined=dl_iterate_phdr", "-Wl,-z,pack-relative-relocs"},
      {"brumo_lazy_resolve", "__nss_database_get"},
  };
  // Without a bundle, build links against what the dynamic link needs.
  host.Toolchain.SystemRuntime = host.Driver;
  // The static link finds its files where the dynamic one does.
  host.StaticDriver = host.Driver;
  host.StaticDriver.Flags = {
      "--hash-style=gnu", "--build-id", "--eh-frame-hdr",      "-m", "elf_x86_64",
      "-static",          "-pie",       "--no-dynamic-linker", "-z", "text"};
  host.StaticDriver.StartFiles = {"rcrt1.o", "crti.o"};
  host.StaticDriver.RuntimeLibraries = {"--start-group", "-lgcc", "-lgcc_eh", "-lc", "--end-group"};
  return host;
}

}  // namespace brumo::llvm
