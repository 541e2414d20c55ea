#include "export/outfile.h"

#include "platform/files.h"

HANDLE hFile = INVALID_HANDLE_VALUE;
