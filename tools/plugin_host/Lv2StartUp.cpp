/*
 * Runs one LV2 plug-in by itself through lilv, as a new instance with no state, for a single
 * block. runLv2StartUp builds a lilv world that reads only the given folders and finds the plug-in
 * by URI. It supplies URID map and unmap, buffer-size options and a bounded block length as
 * features, and gives each port a PortBuffer. It then instantiates, connects, activates, runs one
 * block and deactivates. Finally it reads each atom output for patch:Set objects whose property is
 * a URID and whose value is a float, and looks each property's rdfs:label up in the loaded data.
 * The one UridMap serves both the plug-in, through the features, and this host's parsing, so a URI
 * has the same number on both sides.
 */
#include "Lv2StartUp.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The LV2 library and headers that JUCE carries for its own LV2 hosting; this host builds them in.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wconversion", "-Wsign-conversion", "-Wcast-align", "-Wpedantic", "-Wold-style-cast",
                                     "-Wzero-as-null-pointer-constant", "-Wshadow", "-Wparentheses")
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
// The lilv objects are held by unique_ptr, so they are freed while the exception unwinds.
[[noreturn]] void fail (const juce::String& what)
{
    throw std::runtime_error (what.toStdString());
}

struct UridMap
{
    // Numbers are given out from 1 in first-seen order, and a repeated URI gets its existing
    // number: the first URI gets 1, the second 2, and the first again 1. Zero is never given out.
    LV2_URID map (const char* uri)
    {
        const auto [it, added] = ids.emplace (uri, static_cast<LV2_URID> (uris.size() + 1));

        if (added)
            uris.push_back (uri);

        return it->second;
    }

    // The inverse of map: 0 or a number never given out yields nullptr; otherwise the pointer is
    // into the stored string.
    const char* unmap (LV2_URID id) const { return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr; }

    // ids and uris stay in step: uris[id - 1] is the URI of id.
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

struct WorldDeleter
{
    void operator() (LilvWorld* w) const { lilv_world_free (w); }
};
struct NodeDeleter
{
    void operator() (LilvNode* n) const { lilv_node_free (n); }
};
struct InstanceDeleter
{
    void operator() (LilvInstance* i) const { lilv_instance_free (i); }
};

using World = std::unique_ptr<LilvWorld, WorldDeleter>;
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

// One port's buffer. Atom buffers are kept in 64-bit words: atoms are 8-byte aligned.
struct PortBuffer
{
    enum class Kind
    {
        audio,
        control,
        atomInput,
        atomOutput
    };

    // Control ports keep this default kind; their branch below never sets it.
    Kind kind = Kind::control;
    std::vector<float> samples;
    float control = 0.0f;
    std::vector<uint64_t> atoms;

    // The pointer that connect_port receives. Both atom kinds fall through to the word buffer.
    void* data()
    {
        // clang-format off
        switch (kind)
        {
            case Kind::audio:   return samples.data();
            case Kind::control: return &control;
            case Kind::atomInput:
            case Kind::atomOutput: break;
        }
        // clang-format on

        return atoms.data();
    }

    // The sequence header sits at the start of the 8-byte-aligned word buffer.
    LV2_Atom_Sequence* sequence() { return reinterpret_cast<LV2_Atom_Sequence*> (atoms.data()); }
};

// 64 KiB per atom port; the same figure is given to the plug-in as its sequence size.
constexpr size_t atomCapacityBytes = 1 << 16;
} // namespace

Lv2StartUpReport runLv2StartUp (const juce::String& uri, const juce::StringArray& folders, double rate, int blockSize)
{
    World world { lilv_world_new() };

    // Only the given folders: the LV2 library reads no system folder unless it is one of them.
    const Node path { lilv_new_string (world.get(), folders.joinIntoString (":").toRawUTF8()) };
    // Set before load_all, which reads the folders named in it.
    lilv_world_set_option (world.get(), LILV_OPTION_LV2_PATH, path.get());
    lilv_world_load_all (world.get());

    const Node pluginUri { lilv_new_uri (world.get(), uri.toRawUTF8()) };
    // The plugin is owned by the world and stays valid while world lives.
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), pluginUri.get());

    if (plugin == nullptr)
        fail ("cannot load the LV2 plug-in: " + uri + " is not in " + folders.joinIntoString (":"));

    UridMap urids;
    // Captureless lambdas convert to the C function pointers. The handle passed back to them is
    // the UridMap.
    LV2_URID_Map mapFeature { &urids, [] (LV2_URID_Map_Handle h, const char* u) { return static_cast<UridMap*> (h)->map (u); } };
    LV2_URID_Unmap unmapFeature { &urids,
                                  [] (LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<UridMap*> (h)->unmap (id); } };

    const auto atomInt = urids.map (LV2_ATOM__Int);
    // The options point at these locals. They are declared before the instance, so they outlive
    // it.
    const int32_t maxBlockLength = blockSize, minBlockLength = 1, sequenceSize = static_cast<int32_t> (atomCapacityBytes);
    // The last, empty entry ends the list.
    const LV2_Options_Option options[] {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), atomInt, &maxBlockLength },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), atomInt, &minBlockLength },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), atomInt, &sequenceSize },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };

    const LV2_Feature mapFeatureEntry { LV2_URID__map, &mapFeature };
    const LV2_Feature unmapFeatureEntry { LV2_URID__unmap, &unmapFeature };
    const LV2_Feature optionsFeatureEntry { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    // Carries no data: it only tells the plug-in that every run stays within the announced minimum
    // and maximum block lengths.
    const LV2_Feature boundedBlockLength { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* const features[] { &mapFeatureEntry, &unmapFeatureEntry, &optionsFeatureEntry, &boundedBlockLength,
                                          nullptr };

    // Every port gets a buffer: audio silence, control ports at their defaults, an empty
    // sequence for atom inputs and room for the plug-in's messages on atom outputs.
    const Node audioPort { lilv_new_uri (world.get(), LV2_CORE__AudioPort) };
    const Node controlPort { lilv_new_uri (world.get(), LV2_CORE__ControlPort) };
    const Node atomPort { lilv_new_uri (world.get(), LV2_ATOM__AtomPort) };
    const Node inputPort { lilv_new_uri (world.get(), LV2_CORE__InputPort) };

    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    // Sized once and never resized after connecting, so the pointers handed to the plug-in stay
    // valid.
    std::vector<PortBuffer> buffers (numPorts);

    for (uint32_t i = 0; i < numPorts; ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, i);
        auto& buffer = buffers[i];
        // Only used for atom ports, to tell the event input from the plug-in's output.
        const auto isInput = lilv_port_is_a (plugin, port, inputPort.get());

        if (lilv_port_is_a (plugin, port, audioPort.get()))
        {
            buffer.kind = PortBuffer::Kind::audio;
            // Silence of exactly one block, the number of frames the single run asks for.
            buffer.samples.assign (static_cast<size_t> (blockSize), 0.0f);
        }
        else if (lilv_port_is_a (plugin, port, controlPort.get()))
        {
            LilvNode* defaultValue = nullptr;
            // Only the default is asked for; the minimum and maximum are not needed.
            lilv_port_get_range (plugin, port, &defaultValue, nullptr, nullptr);
            // A control port with no default in the plug-in's data starts at 0.
            buffer.control = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
            lilv_node_free (defaultValue);
        }
        else if (lilv_port_is_a (plugin, port, atomPort.get()))
        {
            buffer.kind = isInput ? PortBuffer::Kind::atomInput : PortBuffer::Kind::atomOutput;
            // 65536 bytes in 8-byte words: 8192 of them.
            buffer.atoms.assign (atomCapacityBytes / sizeof (uint64_t), 0);
            auto* sequence = buffer.sequence();

            if (isInput)
            {
                // An empty input sequence: its size covers only the body header, so it holds no
                // events.
                sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
                sequence->atom.type = urids.map (LV2_ATOM__Sequence);
            }
            else
            {
                // An output announces its free room, the capacity minus the atom header, as a
                // Chunk. A plug-in that writes events replaces this with a Sequence header.
                sequence->atom.size = static_cast<uint32_t> (atomCapacityBytes - sizeof (LV2_Atom));
                sequence->atom.type = urids.map (LV2_ATOM__Chunk);
            }
        }
        else
        {
            // Any other kind of port stops the run before the plug-in is instantiated.
            fail ("the LV2 plug-in has port " + juce::String (lilv_node_as_string (lilv_port_get_symbol (plugin, port)))
                  + " of a kind this host does not run");
        }
    }

    // Declared after the buffers and features, so it is freed before them.
    std::unique_ptr<LilvInstance, InstanceDeleter> instance { lilv_plugin_instantiate (plugin, rate, features) };

    if (instance == nullptr)
        fail ("cannot instantiate the LV2 plug-in " + uri);

    // Every port is connected before activation, as the loop above gave every port a buffer.
    for (uint32_t i = 0; i < numPorts; ++i)
        lilv_instance_connect_port (instance.get(), i, buffers[i].data());

    lilv_instance_activate (instance.get());
    // A single run of blockSize frames; its output is all that is read.
    lilv_instance_run (instance.get(), static_cast<uint32_t> (blockSize));
    lilv_instance_deactivate (instance.get());

    // patch:Set messages on the output atom ports: the plug-in telling the host a value.
    const auto sequenceType = urids.map (LV2_ATOM__Sequence);
    const auto objectType = urids.map (LV2_ATOM__Object);
    const auto floatType = urids.map (LV2_ATOM__Float);
    const auto uridType = urids.map (LV2_ATOM__URID);
    const auto patchSet = urids.map (LV2_PATCH__Set);
    const auto patchProperty = urids.map (LV2_PATCH__property);
    const auto patchValue = urids.map (LV2_PATCH__value);
    const Node labelPredicate { lilv_new_uri (world.get(), LILV_NS_RDFS "label") };

    Lv2StartUpReport report;

    for (auto& buffer : buffers)
    {
        // A port still typed as Chunk got nothing written by the plug-in and is skipped.
        if (buffer.kind != PortBuffer::Kind::atomOutput || buffer.sequence()->atom.type != sequenceType)
            continue;

        const auto* sequence = buffer.sequence();

        // Steps through the events inside the size the plug-in wrote.
        for (auto* event = lv2_atom_sequence_begin (&sequence->body);
             ! lv2_atom_sequence_is_end (&sequence->body, sequence->atom.size, event); event = lv2_atom_sequence_next (event))
        {
            if (event->body.type != objectType)
                continue;

            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

            if (object->body.otype != patchSet)
                continue;

            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            // Key and pointer pairs ended by 0; a key that is not in the object leaves its pointer
            // null.
            lv2_atom_object_get (object, patchProperty, &property, patchValue, &value, 0);

            // Only a property given as a URID with a float value is reported; any other message is
            // skipped.
            if (property == nullptr || value == nullptr || property->type != uridType || value->type != floatType)
                continue;

            Lv2StartUpReport::Value reported;
            const auto* propertyUri = urids.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
            // A number not in the shared map gives an empty property.
            reported.property = juce::String::fromUTF8 (propertyUri != nullptr ? propertyUri : "");
            reported.value = reinterpret_cast<const LV2_Atom_Float*> (value)->body;

            const Node propertyNode { lilv_new_uri (world.get(), reported.property.toRawUTF8()) };
            // Searched in the data the world loaded from the given folders; with no label the
            // field stays empty.
            const Node label { lilv_world_get (world.get(), propertyNode.get(), labelPredicate.get(), nullptr) };

            if (label != nullptr)
                reported.label = juce::String::fromUTF8 (lilv_node_as_string (label.get()));

            // Reported in the order written, port by port.
            report.values.push_back (reported);
        }
    }

    return report;
}
