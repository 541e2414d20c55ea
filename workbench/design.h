// The workbench's one door to the exporter's option table (tools/export_options.h)
// and to the save path (save/save.h): a design is the text of each option as the
// user typed it, checked, read from and written to design files exactly as
// zirkora-export checks, reads and writes them. Only the user-interface thread calls
// these: the table keeps no curve state, so nothing here races with the worker.
#pragma once
#include <map>
#include <string>
#include <vector>

// The options of a design by their design keys ("R", "clearance", ...), each as
// text; a key that is absent is not given. The flags hold "true".
using Design = std::map<std::string, std::string>;

// The design keys in the option table's order, as --info writes them.
const std::vector<std::string> &designKeyOrder();
// A new design: the exporter's defaults (R 120, e 20, z 3, mode in, t0 0; n not
// given, so that an offset curve keeps the exporter's own tolerance).
Design defaultDesign();
// n counts unless a tolerance picks it or the curves are arcs fitted within one,
// as in a design file.
bool nChosen(const Design &d);
// The command-line arguments of a design (n only where it counts); with solids false the thickness is left
// out (it belongs to the STEP and STL files alone).
std::vector<std::string> designArgs(const Design &d, bool solids = true);
// What the option table says of one key's text ("" when it takes it), without the
// program's name before it: "--R must be a number with 0 < R <= 10000".
std::string checkValue(const std::string &key, const std::string &text);
// The first problem of the whole design as the table reads it; "" when none.
std::string checkDesign(const Design &d);
// Reads a design file through the exporter's design reader into *d; "" when it is
// good, else the reason with the file's name and the key (and *d is untouched).
std::string readDesignFile(const std::string &path, Design *d);
// The design file's text: the design keys as --info writes them.
std::string designText(const Design &d);
// Writes text to path through the save path: the file holds its old content or the
// whole new one. "" when saved, else the system's reason.
std::string saveText(const std::string &path, const std::string &text);
// The format a file's name asks for, by the exporter's rule: 'd' DXF, 'b' BMP, 's' SVG,
// 'c' CSV, 'p' STEP, 'l' STL, '3' 3MF, 'g' GIF.
char formatOfFile(const std::string &path);
// Whether that format holds solids, and so takes the design's thickness.
bool solidsOfFile(const std::string &path);
// The option key a message of the exporter names first ("--clearance leaves ..." is
// "clearance"; "FILE: R: must ..." is "R"); "" when none.
std::string keyOfMessage(const std::string &message);
