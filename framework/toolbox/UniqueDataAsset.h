#pragma once
// Base of data assets keyed by a string uid (powers, missions, buildings). The uid comes from
// the asset file; code reads it and never sets it.
#include <string>

namespace Qor::Toolbox {

class UniqueDataAsset {
public:
    virtual ~UniqueDataAsset() = 0;
    const std::string& Uid() const { return m_Uid; }

    // The asset reader's way in: f.Read("Uid", UniqueDataAsset::UidField(asset)).
    static std::string& UidField(UniqueDataAsset& asset) { return asset.m_Uid; }

protected:
    UniqueDataAsset() = default;
    UniqueDataAsset(const UniqueDataAsset&) = default;
    UniqueDataAsset& operator=(const UniqueDataAsset&) = default;

private:
    std::string m_Uid;
};

inline UniqueDataAsset::~UniqueDataAsset() = default;

} // namespace Qor::Toolbox
