// The desktop program's command line, read before the platform starts.
#pragma once

// --version and --help (-h) answer in one line; the toolkit's own options go on to the
// platform; anything else is refused. -1: start the program; else the exit status.
int cmdline(int argc, char **argv);
