#pragma once

namespace torvel {

// What a question drain does with the questions it selects.
enum class QuestionDrainDisposition {
    resolve,  // abandon each through its channel and resolve its prompt
    requeue,  // keep them held, moved to the back of the question queue
};

} // namespace torvel
