// Texts of native code generation and linking that users see.
#pragma once

#include <string_view>

namespace brumo::llvm::msg {

inline constexpr std::string_view Unsupported = "noch nicht im Phase-9.1-Subset: ";
inline constexpr std::string_view StatementForm = "Statement-Form *parser.%s";
inline constexpr std::string_view ExpressionForm = "Ausdruck *parser.%s";
// Forms the type inference admits that this build cannot generate yet.
inline constexpr std::string_view NotGeneratedYet = "%s wird im Native-Build noch nicht erzeugt";
inline constexpr std::string_view GanzRange =
    "Phase 9.1 unterstützt nur Ganz-Werte im i64-Bereich (|n| < 2^63)";
inline constexpr std::string_view UnknownVariable = "unbekannte Variable: %s";
inline constexpr std::string_view UnaryCondition = "UnaryOp '%s' als Bedingung";
inline constexpr std::string_view ConditionNotBool = "Bedingung muss Bool sein, %s gefunden";
// The operator, then the kind of comparison ("text-Vergleich", "Bedingung").
inline constexpr std::string_view CompareOperator = "Operator '%s' als %s";
inline constexpr std::string_view LogicalForm = "LogicalOp '%s'";
// The text form of an empty nullable.
inline constexpr std::string_view NichtsText = "nichts";
inline constexpr std::string_view ArgCount = "Funktion '%s': erwartet %d Argumente, bekam %d";
inline constexpr std::string_view ForVarNotGanz =
    "interner Fehler: für-Variable %s nicht als ganz-i64 inferiert";
inline constexpr std::string_view LoopVarOtherType =
    "Schleifenvariable %s hat schon einen anderen Typ — bitte einen eigenen Namen wählen";
inline constexpr std::string_view VerifyFailed = "interner Fehler: LLVM-Modul ungültig: %s";

// Linking.
inline constexpr std::string_view ClangNotAt = "clang nicht gefunden unter %q";
inline constexpr std::string_view ClangMissing =
    "clang ist weder als Brumo-Toolchain installiert noch im PATH/Standard-LLVM-Pfad zu finden — "
    "`brumo toolchain install` ausführen (lädt die Build-Toolchain selbst) oder LLVM manuell "
    "installieren (winget install LLVM.LLVM)";
inline constexpr std::string_view GccMissing =
    "gcc (mingw-w64) ist weder im PATH noch unter C:\\msys64\\ucrt64\\bin zu finden — bitte MSYS2 "
    "installieren (winget install MSYS2.MSYS2 + pacman -S mingw-w64-ucrt-x86_64-gcc)";
inline constexpr std::string_view TempDir = "temp-Verzeichnis: %w";
inline constexpr std::string_view BridgeWrite = "bridge.a konnte nicht geschrieben werden: %w";
inline constexpr std::string_view HeaderWrite = "bridge.h konnte nicht geschrieben werden: %w";
inline constexpr std::string_view JmpWrite = "bridge_jmp.c konnte nicht geschrieben werden: %w";
inline constexpr std::string_view InvokeWrite =
    "bridge_invoke.c konnte nicht geschrieben werden: %w";
inline constexpr std::string_view LibgcWrite = "libgc.a konnte nicht geschrieben werden: %w";
inline constexpr std::string_view IrWrite = "LLVM-IR konnte nicht geschrieben werden: %w";
inline constexpr std::string_view CompileFailed = "clang (compile) fehlgeschlagen: %w\n%s";
inline constexpr std::string_view JmpCompileFailed = "clang (bridge_jmp.c) fehlgeschlagen: %w\n%s";
inline constexpr std::string_view InvokeCompileFailed =
    "clang (bridge_invoke.c) fehlgeschlagen: %w\n%s";
inline constexpr std::string_view LinkFailed = "linker (%s) fehlgeschlagen: %w\n%s";
inline constexpr std::string_view MoveFailed = "Binary an Zielpfad verschieben: %w";
// A variant whose archive this build of brumo does not carry.
inline constexpr std::string_view VariantMissing =
    "interner Fehler: die Laufzeitbibliothek der Variante %s ist in diesem Build nicht enthalten";

}  // namespace brumo::llvm::msg
