// The desktop program: its command line first, then the platform starts and the
// entry runs until the window closes; its result is the exit code.
#include "platform/user.h"
#include "ui/cmdline.h"
#include "ui/resources/resources.h"
#include "ui/winmain.h"

int main(int argc, char **argv)
{
    int rc = cmdline(argc, argv);
    if (rc >= 0)
        return rc;
    return RunWinMain(argc, argv, &zirkRes, WinMain);
}
