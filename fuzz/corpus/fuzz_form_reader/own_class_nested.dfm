object Outer: TForm
  object Inner: TFuzzForm
    Caption = 'inner'
  end
end
