# The Debian package: cpack -G DEB in the build folder gives zirkora_VERSION_ARCH.deb.
# The libraries it needs come from dpkg-shlibdeps; the font the Japanese texts are
# drawn in is named here.
set(CPACK_PACKAGE_NAME zirkora)
set(CPACK_PACKAGE_VENDOR "Zirkora developers")
set(CPACK_PACKAGE_CONTACT "Zirkora developers <zirkora@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drawing program for trochoid curves and their envelopes")
# CPack puts the summary first and indents the rest; an empty line separates paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
  "Zirkora draws the curve traced by two turning arms, its inner and outer
envelopes and two guide circles, and turns the moving part step by step or
as an animation: the profiles of rotary engines, pumps and gears. It exports
the figure as a DXF drawing for CNC and laser cutting, as a BMP picture or to
the clipboard. Its texts are Japanese.

zirkora-export writes the same DXF and BMP files from the command line, and
beyond them one turn of the animation as a looping GIF, an SVG drawing at its
true size, a CSV table of the points,
rotors and housings with a running clearance, finer resolutions chosen for a
tolerance, and the figures of the design (area, length, bounding box, the
smallest gap, the deviation from the true curves) as JSON, and the parts as
solids of a given thickness in STEP files for CAD programs and STL files for
3-D printers.

zirkora-workbench is the window for all of it: a design's parameters beside
a live preview of the parts as they will be written, their figures, design
files and the export of every format.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zirkora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
