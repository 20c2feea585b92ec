#pragma once
// The program cache's side towards the shader builder (see ProgramCache.h). Internal to
// engine/render.

namespace engine::gl {

// Everything a program is built from, in the order it is handed to the compiler.
struct ProgramSources {
    const char* versionLine;
    const char* prelude;
    const char* defines;
    const char* vertex;
    const char* fragment;
};

// The kept program for these sources in the current context, linked and ready; 0 when none is
// kept, none may be, or the kept one was refused (its file is then removed).
unsigned LoadKeptProgram(const ProgramSources& sources);
// Asks the driver, before linking, to keep the program's binary where it can be read back.
void AskForKeepableBinary(unsigned program);
// Keeps a freshly linked program. A failure to write is logged once and otherwise ignored:
// the program is compiled again next time.
void KeepProgram(const ProgramSources& sources, unsigned program);
void CountCompiledProgram();

}  // namespace engine::gl
