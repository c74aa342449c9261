#pragma once
// The images of the key tree: one strip of equally sized images, and which of them
// marks which kind of key. The layout builds the image list from these; the key
// tree picks a node's images by them.
namespace TreeImages {

inline constexpr int Size = 16;  // pixels, square
inline constexpr int Count = 17;

inline constexpr int Entry = 3;          // blue cog: an entry key
inline constexpr int EntrySelected = 4;  // red cog: an entry key, selected
inline constexpr int Command = 5;        // two blue arrows: a "command" key
inline constexpr int Shell = 6;          // blue stack of bars: a "shell" key
inline constexpr int EntryDisabled = 7;  // grey cog: an entry key that is switched off
inline constexpr int EntryOfUser = 8;    // green cog: an entry key of the user's own classes only
inline constexpr int EntryShiftOnly = 9;  // amber cog: an entry shown only while Shift is held
inline constexpr int Extensions = 10;     // blue jigsaw piece: the group of a menu's shell extensions
inline constexpr int Handler = 11;        // purple jigsaw piece: a shell extension handler
inline constexpr int HandlerOff = 12;     // grey jigsaw piece: a handler switched off, or a block left behind
inline constexpr int PackagedCommand = 13;     // teal app tiles: a packaged app's command, and their group
inline constexpr int PackagedCommandOff = 14;  // grey app tiles: a packaged app's command switched off
inline constexpr int NewItem = 15;             // a sheet with a green plus: an item of the New menu
inline constexpr int NewItemOff = 16;          // the same in greys: a New item switched off or not offered

}  // namespace TreeImages
