// The root of the engine's class tree: objects deleted through a base pointer.
#pragma once

class KObject
{
public:
    KObject() = default;
    KObject(const KObject&) = delete;
    KObject& operator=(const KObject&) = delete;
    virtual ~KObject() = default;
};
