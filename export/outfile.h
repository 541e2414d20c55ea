// The output file of one save: created and closed by the save command, written by
// the DXF and BMP writers.
#pragma once
#include "platform/wintypes.h"

extern HANDLE hFile;
