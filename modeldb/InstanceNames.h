// How instance folders are named and how an instance number is chosen.
//
// An instance folder is named after its number and the second it was made,
// "%09d-%ld": at least nine digits, a "-", the calendar time. Its number is
// read back from the first nine characters only, so a name that does not
// begin with a number counts as 0.
//
// Pure functions over the child names of an "Instances" folder, in the
// service's order; thread-safe.
#ifndef VTX_MODELDB_INSTANCENAMES_H
#define VTX_MODELDB_INSTANCENAMES_H

#include <optional>
#include <string>
#include <vector>

namespace VTX_120 {

// The first nine characters read as a signed decimal number (leading blanks
// skipped, optional sign); 0 when no digit follows.
int instanceNumberOf(const std::string& folderName);

// The number printed with "%09d": what every folder of that number begins with.
std::string instanceNumberText(int number);

// The last child whose number is number: where several folders carry one
// number for a moment, the latest stands for it.
std::optional<std::string> lastFolderOf(const std::vector<std::string>& children, int number);

// The number an upload stores under when asked for a number that is not
// stored: 1 in an empty folder, else the smallest number at or above the
// smallest one seen that no child carries.
int freeInstanceNumber(const std::vector<std::string>& children);

// "%09d-%ld" of number and seconds, taking the next second while that name
// is a child already: a re-upload within the second of the previous one
// must not ask for the name of the folder it is about to replace.
std::string newInstanceFolderName(const std::vector<std::string>& children, int number, long seconds);

// The current calendar time as the folder names carry it: the low 32 bits
// of the seconds, signed.
long instanceClockSeconds();

}  // namespace VTX_120

#endif
