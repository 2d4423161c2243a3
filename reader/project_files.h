// The project file and the names it gives: FILETYPE reads the names of the
// mesh, model and plot-request files, makes their comment-free copies and
// reads the mesh header; FILEPATH puts a bare name into the project
// directory.
#pragma once

#include <string>
#include <string_view>

namespace rzolt {

// A name without a backslash in its first 30 columns denotes a file of the
// project directory: "..\" is put in front, its leading blanks are dropped
// and only its first 129 columns after them are kept.  A name with such a
// backslash stays unchanged.  NAME is held as 132 columns, blank padded.
void FILEPATH(std::string& NAME);

// Reads the three file names from the project file open on channel IU
// ("*" lines are comments; each name follows a heading line), closes it,
// copies the mesh file from IUMESH to IUTMPMESH and the plot-request file
// from IUPOST to IUTMPPOST without comment lines, and reads the mesh header
// from IUTMPMESH, which stays open after the header.  A project file that
// ends before its third name, or a mesh copy without its two heading lines,
// ends the run with stop code 1111.
void FILETYPE(int IU, int IUMESH, int IUTMPMESH, int IUPOST, int IUTMPPOST);

// Reads the mesh header from channel IU: two heading lines, then the node
// count and three integers that are not used, free-format.
void READ_MESH_HEADER(int IU);

// The name as a file name: trailing blanks dropped.
std::string file_name_of(std::string_view name);

// A line of 132 columns as it is held: cut or padded with blanks.
std::string columns_132(std::string_view text);

}  // namespace rzolt
