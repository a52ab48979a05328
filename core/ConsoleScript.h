// ConsoleScript.h -- console scripts: files of console lines and definition blocks run from start
// to end, in text or in compiled form.
//
// A text script is cut into commands at line ends; raw text between "{{" and "}}" may span lines,
// and a "{" outside quotes starts a definition block that runs to its matching "}". Lines go to
// the line parser and blocks to the definition language; a command that fails is passed over
// silently. A compiled script is a stream (version 0x00010000, magic "binf") of records {command
// key, argument byte count, arguments} run without parsing text. Scripts may run scripts; a chain
// nested deeper than kConsoleScriptMaxDepth is cut off with one warning and the rest of every
// script in the chain is not run.
#pragma once
#include <cstdint>

class File_c;

constexpr uint32_t kConsoleCompiledVersion = 0x00010000;
constexpr int kConsoleScriptMaxDepth = 16;
// A line longer than this stops the run, and so does a block of kConsoleBlockLimit bytes or more.
constexpr int kConsoleLineLimit = 16381;
constexpr int kConsoleBlockLimit = 16382;

// Runs a compiled script found through the file table. False when the file is missing, is not a
// compiled script, or an argument could not be read.
bool ConsoleExecCompiled(const char* name);

// Runs the loaded text of the file and closes the file.
void ConsoleExecBuffer(File_c* file);

// Runs the text through ConsoleExecBuffer's rules without a file (the bytes need no terminator).
void ConsoleExecText(const char* text, uint32_t size);

// The script run of "exec" (direct false: the name through the file table) and "execdirect"
// (direct true: the name as a path on disk): the compiled form is tried first, then the text.
// False when no file could be opened, or when the chain of scripts is nested too deep.
bool ConsoleRunScript(const char* name, bool direct);
