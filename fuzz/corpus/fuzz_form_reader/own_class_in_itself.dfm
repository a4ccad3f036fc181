object Self: TFuzzForm
  object Again: TFuzzForm
    object Deeper: TFuzzForm
    end
  end
end
