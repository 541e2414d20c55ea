// The desktop program: the platform starts, then the entry runs until the window
// closes; its result is the exit code.
#include "platform/user.h"
#include "ui/resources/resources.h"
#include "ui/winmain.h"

int main(int argc, char **argv) { return RunWinMain(argc, argv, &zirkRes, WinMain); }
