#pragma once
// Naming a hidden-object scene in a pack's own scene list (mps.txt, lines
// "Name:0xID"), which the program reads for the ids its data folder's list
// does not name.

#include <optional>
#include <string>

// Writes "name:id" into the list at path: the line already holding id gets
// name before its colon (its ids stay), else the line is added (the file
// made when missing). A blank name writes nothing, so the scene keeps its
// raw id. The failure's reason (a name with ':' or a control byte, an id
// that is not "0x..", a list that cannot be read or written), or nothing;
// on failure the list is untouched.
std::optional<std::string> NameScene(const std::string& path, const std::string& id,
                                     const std::string& name);
