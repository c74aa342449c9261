#pragma once
// Reading a .reg file of many keys, as an import reads it before anything is shown or
// written: prints figures.

// Times reading a file of about `keys` keys (fastest of `runs`), in the editor's
// format and as REGEDIT4, applying what it says to a store in memory, and checking
// its places and making its preview against this target's registry.
void RunRegFileBench(int keys, int runs);
