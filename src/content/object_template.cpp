#include "content/object_template.h"

#include <cmath>
#include <limits>
#include <vector>

#include "content/field_reader.h"

namespace dm {

const Registry<ObjectTemplate>* ObjectTemplate::dict() { return CurrentContent().Get<ObjectTemplate>(); }

void ObjectTemplate::Read(FieldReader& r) {
    r.Read("tag", tag);
    r.ReadObject("network", [this](FieldReader& n) {
        n.Read("ownerOnly", networking.ownerOnly);
        // A value of the wrong type is reported by the reader and leaves the marker.
        double seconds = std::numeric_limits<double>::quiet_NaN();
        n.Read("sendInterval", seconds);
        if (seconds >= 0) networking.sendInterval = seconds;
        else if (!std::isnan(seconds)) n.Fail("sendInterval", "must be 0 or more seconds");
    });
}

std::unique_ptr<WorldObject> ObjectTemplate::Create() const {
    std::unique_ptr<WorldObject> object = NewObject();
    if (object && !tag.empty()) object->SetTag(tag);
    return object;
}

void PropTemplate::Read(FieldReader& r) {
    ObjectTemplate::Read(r);
    r.ReadObject("collider", [this](FieldReader& c) {
        PropCollider box;
        ReadVector3(c, "center", box.center);
        if (ReadVector3(c, "size", box.size) && !(box.size.x > 0 && box.size.y > 0 && box.size.z > 0))
            c.Fail("size", "every side of the box must be above 0");
        c.Read("isTrigger", box.isTrigger);
        collider = box;
    });
}

std::unique_ptr<WorldObject> PropTemplate::NewObject() const { return std::make_unique<Prop>(collider); }

namespace {

bool ReadNumbers(FieldReader& r, const char* key, size_t count, const char* shape, std::vector<float>& out) {
    // The reader reports a value of the wrong type itself and then leaves the list as it was; JSON has no
    // NaN, so a list still holding this one marker was not read. Read even when absent: that is what
    // makes the key known to the misspelling check.
    const float notRead = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> values{notRead};
    r.Read(key, values);
    if (!r.Has(key) || (values.size() == 1 && std::isnan(values[0]))) return false;
    if (values.size() != count) {
        r.Fail(key, std::string("expected ") + shape + ", found a list of " + std::to_string(values.size()) +
                        (values.size() == 1 ? " number" : " numbers"));
        return false;
    }
    out = std::move(values);
    return true;
}

}  // namespace

bool ReadVector3(FieldReader& r, const char* key, Vector3& out) {
    std::vector<float> v;
    if (!ReadNumbers(r, key, 3, "[x, y, z]", v)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadGroundPoint(FieldReader& r, const char* key, float& x, float& z) {
    std::vector<float> v;
    if (!ReadNumbers(r, key, 2, "[x, z]", v)) return false;
    x = v[0];
    z = v[1];
    return true;
}

void FailMissing(FieldReader& r, const char* key, const std::string& what) { r.Fail(key, "is missing: " + what); }

}  // namespace dm
