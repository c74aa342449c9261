#pragma once
// What a message box says, as a value: the box that ends an operation, a question
// asked before it, or the refusal of a kind of node (menu/NodeKinds.h). The call that
// shows it (MessageBoxService, through the editing operations' boxes) adds the buttons.
#include <cstdint>

#include "platform/String.h"

struct BoxText {
    String caption;
    String message;
    std::uint32_t flags = 0;  // the box's icon (Win::MbIcon...)
    bool operator==(const BoxText&) const = default;
};
