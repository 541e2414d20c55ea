// The output file of one save: created and closed by the save command, written by
// the DXF and BMP writers; fileSink is the sink whose writes go to it, for every
// writer that writes a saved file.
#pragma once
#include "base/sink.h"
#include "platform/wintypes.h"

extern HANDLE hFile;
extern const Sink fileSink;
