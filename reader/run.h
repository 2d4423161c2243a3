// The steps of the input reader's road, from start-up to the end status, that
// both editions take unchanged, and the road itself (RZOLT), which each
// edition's main routine runs with its descriptor: the edition's own cards
// come in through the descriptor's forms and hooks.
#pragma once

#include <string>

#include "reader/edition.h"

namespace rzolt {

// Start-up: the file layer's error hook and the memory stop, state reset,
// the capture switch on, the default-plot flag cleared, the trace, the
// console banner.
void START_RUN(const ReaderEdition& edition);

// The mode value, the first free-format value of MANUAL.DAT.
int READ_MODE();

// Manual mode: the project file name typed at the prompt, through FILEPATH.
std::string ASK_PROJECT_NAME();

// Front-end mode: the first line of TFNAME.TMP, used unchanged.
std::string READ_TFNAME();

// Opens the project file, TT55.TMP and MESSAGE.TMP, runs FILETYPE, opens the
// model file and copies it without comment lines to channel 5.
void OPEN_RUN_FILES();

// Makes a second model pass start from the beginning: channels 5, 6 and the
// mesh copy rewound, the mesh header read again; the card deck is written
// anew from its first line.
void START_SECOND_PASS();

// The end of a normal run from the closing of the deck: checkpoint 20.0,
// PLOTI.DAT, the end of the trace, status 0, exit status 0.
[[noreturn]] void END_RUN();

// The whole run: start, mode, project file name (manual mode through the
// edition, else TFNAME.TMP), the user's files, the end.
[[noreturn]] void RZOLT(const ReaderEdition& edition);

}  // namespace rzolt
